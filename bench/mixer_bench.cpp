// The mixer's cost: one half (ten ticks) with all four channels playing looped regions at
// fractional steps, the work the refill thread does every 200 ms. Target: under 0.2 ms. Also with
// the voices' capture for scopes attached (a player page's handle).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>

#include "audio/mixer.h"
#include "bench/busy_channels.h"

namespace {

// Argument 1: with the voices' capture attached.
void render_half_four_channels(benchmark::State& state) {
  auto* busy = new bench::BusyChannels(state.range(0) != 0);
  auto* half = new std::uint8_t[audio::half_bytes];
  for (auto _ : state) {
    audio::render_bytes(busy->mixer, std::span(half, audio::half_bytes));
    benchmark::DoNotOptimize(half);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * audio::ticks_per_half * audio::tick_frames);
  delete[] half;
  delete busy;
}
BENCHMARK(render_half_four_channels)->ArgName("scopes")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
