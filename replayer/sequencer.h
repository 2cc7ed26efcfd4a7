// The replayer's clock: replay_tick makes a row step every `speed` ticks (each voice reads its next
// pattern row, and the song moves through its sequence entries) and then runs every voice's
// modulation. The mixer calls it once at the start of every tick (20 ms), on the rendering thread.
#pragma once
#include "audio/channels.h"
#include "replayer/replayer_state.h"

namespace replayer {

// One tick; does nothing unless the state is both initialised and playing.
void replay_tick(ReplayerState& state, audio::MixerState& mixer);

// One voice's part of a row step. `song_advanced` is shared by the four voices of one row step:
// only the first voice to reach a pattern end moves the song on.
void voice_row_step(ReplayerState& state, audio::MixerState& mixer, Voice& voice,
                    bool& song_advanced);

}  // namespace replayer
