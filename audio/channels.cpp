// The channel operations and the reset of the engine's state block. Called from the frame hook on
// the rendering thread (mixer_reset: on the front end's thread before the output opens).
#include "audio/channels.h"

#include <cstring>

namespace audio {

void mixer_reset(MixerState& mixer) {
  std::memset(static_cast<void*>(&mixer), 0, sizeof mixer);
  for (int n = 0; n < channel_count; ++n) {
    MixChannel& c = mixer.channels[n];
    c.number = static_cast<std::uint8_t>(n);
    c.pan = pan_table[n];
    c.start = c.play_start = mixer.silence;
  }
}

static MixChannel& current(MixerState& mixer) { return mixer.channels[mixer.current_channel]; }

void select_channel(MixerState& mixer, std::uint32_t n) { mixer.current_channel = n & 3u; }

void set_channel_period(MixerState& mixer, std::uint32_t period) {
  MixChannel& c = current(mixer);
  period &= 0xFFFFu;
  if (period == 0) {
    c.active = 0;
    return;
  }
  if (period < min_period) period = min_period;
  if (period > max_period) period = max_period;
  c.rate = chip_clock / period;
}

void set_channel_volume(MixerState& mixer, std::uint32_t volume) {
  volume &= 0xFFu;
  current(mixer).volume = volume > 63 ? 63 : volume;
}

void set_channel_sample(MixerState& mixer, const std::int8_t* address) {
  if (address != nullptr) current(mixer).start = address;
}

void set_channel_length(MixerState& mixer, std::uint32_t words) {
  MixChannel& c = current(mixer);
  if (words == 0) {
    c.active = 0;
    return;
  }
  c.length = words * 2;
}

// A trigger copies the registers into the playing region and restarts from its first byte.
void set_channel_dma(MixerState& mixer, std::uint32_t on) {
  MixChannel& c = current(mixer);
  if (on == 0) {
    c.active = 0;
    return;
  }
  c.pos = 0;
  c.pos_frac = 0;
  c.play_start = c.start;
  c.play_length = c.length;
  c.active = c.length != 0 ? 1 : 0;
}

}  // namespace audio
