// The mixer's cost: one half (ten ticks) with all four channels playing looped regions at
// fractional steps, the work the refill thread does every 200 ms. Target: under 0.2 ms. Also with
// the voices' capture for scopes attached (a player page's handle).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "audio/mixer.h"
#include "audio/voice_capture.h"

namespace {

struct Setup {
  audio::MixerState mixer;
  std::int8_t sample[4'097];
  std::int8_t loop[257];
  std::uint8_t half[audio::half_bytes];

  Setup() {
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
  }
};

// Argument 1: with the voices' capture attached.
void render_half_four_channels(benchmark::State& state) {
  auto* setup = new Setup;
  std::vector<std::int16_t> points;
  audio::VoiceCapture capture{nullptr, 0};
  if (state.range(0) != 0) {
    points.resize(std::size_t{audio::channel_count} * audio::capture_frames);
    capture.points = points.data();
    setup->mixer.capture = &capture;
  }
  for (auto _ : state) {
    audio::render_bytes(setup->mixer, setup->half);
    benchmark::DoNotOptimize(setup->half);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * audio::ticks_per_half * audio::tick_frames);
  delete setup;
}
BENCHMARK(render_half_four_channels)->ArgName("captured")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
