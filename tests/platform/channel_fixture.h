// A known channel setup for the real-device tests and the soak run: looped waveforms whose
// volumes the frame hook changes every frame, so that every frame of the stream differs and a
// stretch of it can be found again in a recording. It is a sound source: the mixer over it.
#pragma once
#include <cstdint>

#include "audio/channels.h"
#include "audio/mixer.h"
#include "audio/sound_source.h"

namespace audio::testing {

struct ChannelFixture final : SoundSource {
  MixerState mixer;
  std::int8_t ramp[257];
  std::int8_t wave[129];
  std::uint32_t tick = 0;

  static void hook(void* self) {
    ChannelFixture& f = *static_cast<ChannelFixture*>(self);
    select_channel(f.mixer, 0);
    set_channel_volume(f.mixer, 1 + f.tick % 63);
    select_channel(f.mixer, 1);
    set_channel_volume(f.mixer, 63 - f.tick % 61);
    set_channel_period(f.mixer, 300 + f.tick % 97);
    ++f.tick;
  }

  void render(std::span<std::uint8_t> bytes) override { render_bytes(mixer, bytes); }

  ChannelFixture() {
    for (int k = 0; k < 257; ++k) ramp[k] = static_cast<std::int8_t>(k - 128);
    for (int k = 0; k < 129; ++k) wave[k] = static_cast<std::int8_t>((k * k * 7) % 255 - 127);
    mixer_reset(mixer);
    start(0, ramp, 128, 300, 40);
    start(1, wave, 64, 451, 63);
    start(3, wave, 32, 677, 20);
    mixer.frame_hook = hook;
    mixer.hook_context = this;
    mixer.initialised = 1;
  }

 private:
  void start(std::uint32_t channel, const std::int8_t* region, std::uint32_t words,
             std::uint32_t period, std::uint32_t volume) {
    select_channel(mixer, channel);
    set_channel_sample(mixer, region);
    set_channel_length(mixer, words);
    set_channel_dma(mixer, 1);
    set_channel_period(mixer, period);
    set_channel_volume(mixer, volume);
  }
};

}  // namespace audio::testing
