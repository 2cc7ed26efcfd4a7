// The mixer benchmarks' load: four channels busy at once, each playing a 2,048-byte sample into a
// 128-byte loop at its own rate (31 kHz down to 2 kHz) and volume, with the voices' capture for
// scopes attached when asked (a player page's handle). Shared by mixer_bench and
// listening_mixer_bench.
#pragma once
#include <cstdint>
#include <vector>

#include "audio/channels.h"
#include "audio/voice_capture.h"

namespace bench {

struct BusyChannels {
  audio::MixerState mixer;
  std::int8_t sample[4'097];
  std::int8_t loop[257];
  std::vector<std::int16_t> points;
  audio::VoiceCapture capture{nullptr, 0};

  explicit BusyChannels(bool captured) {
    for (int k = 0; k < 4'097; ++k) sample[k] = static_cast<std::int8_t>((k * 37) % 251 - 125);
    for (int k = 0; k < 257; ++k) loop[k] = static_cast<std::int8_t>(k - 128);
    audio::mixer_reset(mixer);
    const std::uint32_t periods[] = {113, 254, 428, 1'712};  // from 31 kHz down to 2 kHz
    for (std::uint32_t c = 0; c < 4; ++c) {
      audio::select_channel(mixer, c);
      audio::set_channel_sample(mixer, sample);
      audio::set_channel_length(mixer, 2'048);
      audio::set_channel_dma(mixer, 1);
      audio::set_channel_sample(mixer, loop);
      audio::set_channel_length(mixer, 128);
      audio::set_channel_period(mixer, periods[c]);
      audio::set_channel_volume(mixer, 40 + c * 7);
    }
    mixer.initialised = 1;
    if (captured) {
      points.resize(std::size_t{audio::channel_count} * audio::capture_frames);
      capture.points = points.data();
      mixer.capture = &capture;
    }
  }
};

}  // namespace bench
