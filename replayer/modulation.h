// Voice modulation: runs one voice's frequency sequence and volume envelope for one tick, adds
// vibrato, portamento and pitch bend, and sends the period and volume to the voice's channel.
// Called by replay_tick for voices 0 to 3 on every tick, on the rendering thread.
#pragma once
#include "audio/channels.h"
#include "replayer/replayer_state.h"

namespace replayer {

// Most sequence jumps (0xE7, 0xE8 0 and envelope 0xE0) one call follows before that sequence's
// step ends for the tick: a well-formed module needs one or two; a bad one could loop forever.
constexpr int max_sequence_jumps = 32;

void voice_modulate(ReplayerState& state, audio::MixerState& mixer, Voice& voice);

}  // namespace replayer
