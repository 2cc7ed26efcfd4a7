// The listening mixer's cost: 200 ms of output with four busy channels (looped regions at rates
// from 2 kHz up to the replayer's highest, 31 kHz), per interpolation and output rate, and with the
// voices' capture for scopes attached (a third argument of 1). The counter `realtime` is seconds of
// sound per second of CPU. Target: smooth at 48,000 Hz above 1,000.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/listening_mixer.h"
#include "audio/voice_capture.h"

namespace {

using audio::Interpolation;

struct Setup {
  audio::MixerState mixer;
  audio::ListeningMixer listening;
  std::int8_t sample[4'097];
  std::int8_t loop[257];

  Setup(std::uint32_t rate, Interpolation q) {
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
    audio::listening_reset(listening, rate, q);
  }
};

void render_200ms_four_channels(benchmark::State& state) {
  const auto rate = static_cast<std::uint32_t>(state.range(0));
  const auto q = static_cast<Interpolation>(state.range(1));
  auto setup = std::make_unique<Setup>(rate, q);
  std::vector<std::int16_t> points;
  audio::VoiceCapture capture{};
  if (state.range(2) != 0) {
    points.resize(audio::channel_count * audio::capture_frames);
    capture.points = points.data();
    setup->mixer.capture = &capture;
  }
  std::vector<std::uint8_t> pcm(rate / 5 * 4);
  for (auto _ : state) {
    audio::render_listening(setup->listening, setup->mixer, pcm);
    benchmark::DoNotOptimize(pcm.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * (rate / 5));
  const double seconds = 0.2 * static_cast<double>(state.iterations());
  state.counters["realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(render_200ms_four_channels)
    ->ArgNames({"rate", "interpolation", "scopes"})
    ->Args({48'000, static_cast<int>(Interpolation::smooth), 0})
    ->Args({48'000, static_cast<int>(Interpolation::linear), 0})
    ->Args({44'100, static_cast<int>(Interpolation::smooth), 0})
    ->Args({96'000, static_cast<int>(Interpolation::smooth), 0})
    ->Args({192'000, static_cast<int>(Interpolation::smooth), 0})
    ->Args({22'050, static_cast<int>(Interpolation::smooth), 0})
    ->Args({48'000, static_cast<int>(Interpolation::smooth), 1})
    ->Args({48'000, static_cast<int>(Interpolation::linear), 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
