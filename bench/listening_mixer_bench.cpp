// The listening mixer's cost: 200 ms of output with four busy channels (looped regions at rates
// from 2 kHz up to the replayer's highest, 31 kHz), per interpolation and output rate, and with the
// voices' capture for scopes attached (a third argument of 1). The counter `realtime` is seconds of
// sound per second of CPU. Targets (the whole process's, fcplay_bench and scripts/render_speed.sh,
// leave a little to the replayer and the writing): smooth at 48,000 Hz above 1,000, at 192,000 Hz
// above 400. Smooth reads four frames at a time where the processor has AVX2.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/listening_mixer.h"
#include "bench/busy_channels.h"

namespace {

using audio::Interpolation;

void render_200ms_four_channels(benchmark::State& state) {
  const auto rate = static_cast<std::uint32_t>(state.range(0));
  const auto q = static_cast<Interpolation>(state.range(1));
  auto busy = std::make_unique<bench::BusyChannels>(state.range(2) != 0);
  auto listening = std::make_unique<audio::ListeningMixer>();
  audio::listening_reset(*listening, rate, q);
  std::vector<std::uint8_t> pcm(rate / 5 * 4);
  for (auto _ : state) {
    audio::render_listening(*listening, busy->mixer, pcm);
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
