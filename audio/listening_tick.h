// The start of each tick of the listening mixer: how many frames it lasts, the frame hook, and
// what every channel does in it: the same decisions as the exact mixer's (with the step for the
// output's rate), plus the ring-out of a channel that has just gone off. Rendering a tick and
// passing one by without its sound (listening_skip.cpp) start it the same way. Whichever thread
// renders or seeks; integer arithmetic, no allocation.
#pragma once
#include <cstdint>

#include "audio/channels.h"
#include "audio/listening_mixer.h"
#include "audio/staged_channel.h"

namespace audio {

// Frames of the tick after the current one: rate / 50, and one more on the ticks that carry the
// remainder, so that tick k ends at frame floor(k x rate / 50). Reading it changes nothing.
std::uint32_t next_tick_frames(const ListeningMixer& m);
// Counts the next tick in: its frames become m.tick_left.
void count_tick(ListeningMixer& m);

// What a channel does in a tick.
enum class ChannelTick : std::uint8_t {
  playing,   // sounds, and its region is long enough to loop
  paused,    // frozen (volume or rate 0, or no region): carries on from the same place later
  stopped,   // off, or just switched off (a region too short to play)
};
// The decision at the start of a tick, with what it writes into the channel itself: the step for
// the output's rate and the gains when it sounds, the switch-off of a region too short to play.
// `sounding` is set when the channel sounds at the start (its step and gains were written).
ChannelTick decide_channel(const ListeningMixer& m, MixChannel& c, bool& sounding);

// The whole start of the tick for one channel: the decision, then the channel staged for
// `frames` frames (played, paused, ringing out or silent).
void start_channel(const ListeningMixer& m, MixChannel& c, StagedChannel& s,
                   std::uint32_t frames);

// A tick begins: counted in, the frame hook, then every channel started.
void start_tick(ListeningMixer& m, MixerState& mixer);

}  // namespace audio
