// The tunnel's costs next to memsets of the same bytes: the start-up table build against a memset
// of the packed field (2.5 MB), and one frame of drawing in each colour mode against a memset of
// the 38,400 pixels it writes (as 32-bit words).
// The plain double-precision loop is measured too, as the reference the build is held against.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "intro/tunnel.h"
#include "platform/null/null_host.h"

namespace {

constexpr std::size_t field_bytes = std::size_t{intro::field_width} * intro::field_height * 2u;

void BM_MemsetFieldTables(benchmark::State& st) {
  std::vector<std::uint8_t> bytes(field_bytes, 1);
  for (auto _ : st) {
    std::memset(bytes.data(), 0, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * field_bytes));
}
BENCHMARK(BM_MemsetFieldTables)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildTunnelTables(benchmark::State& st) {
  platform::NullHost host;
  intro::TunnelTables tables;
  intro::allocate_tunnel_tables(tables, host);
  intro::TunnelState state;
  for (auto _ : st) {
    intro::build_tunnel_tables(tables, state, host.threads());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * field_bytes));
}
BENCHMARK(BM_BuildTunnelTables)->Unit(benchmark::kMillisecond)->UseRealTime();

// The straightforward loop the fast build is bit-identical to.
void BM_PlainDepthAndAngleLoop(benchmark::State& st) {
  std::vector<std::int32_t> distance(1281 * 961);
  std::vector<std::int32_t> angle(distance.size());
  for (auto _ : st) {
    for (int x = 0; x < 1280; ++x)
      for (int y = 0; y < 960; ++y) {
        const int dx = x - 640, dy = y - 480;
        const double r = std::sqrt(static_cast<double>(dx * dx + dy * dy));
        distance[x * 961 + y] = r == 0.0 ? 0 : static_cast<int>(6400.0 / r) & 255;
        const double a = 563.2 * std::atan2(double(dx), double(dy)) / std::numbers::pi;
        angle[x * 961 + y] = static_cast<int>(256.0 - a) & 255;
      }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainDepthAndAngleLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// What one frame writes: 38,400 screen pixels.
void BM_MemsetFrameBytes(benchmark::State& st) {
  std::vector<std::uint32_t> pixels(intro::drawn_columns * intro::drawn_rows, 1);
  for (auto _ : st) {
    std::memset(pixels.data(), 0, pixels.size() * 4);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetFrameBytes)->Unit(benchmark::kMicrosecond);

// The tables the drawing benchmarks read, built once for all of them.
intro::TunnelTables& built_tables() {
  static intro::TunnelTables tables;
  static intro::TunnelState built;
  if (tables.field.empty()) {
    platform::NullHost host;
    intro::allocate_tunnel_tables(tables, host);
    intro::build_tunnel_tables(tables, built, host.threads());
  }
  return tables;
}

void BM_DrawTunnelFrame(benchmark::State& st) {
  intro::TunnelTables& tables = built_tables();
  canvas::Canvas canvas;
  intro::TunnelState state;
  state.colour_mode = static_cast<std::int32_t>(st.range(0));
  canvas::begin_drawing(canvas, canvas::screen_output(canvas));
  for (auto _ : st) {
    intro::animate_tunnel(state);
    intro::draw_tunnel(tables, state, canvas);
    benchmark::ClobberMemory();
  }
  canvas::end_drawing(canvas);
}
BENCHMARK(BM_DrawTunnelFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The same with the caches emptied between frames as in the running intro, where clearing,
// the logo, the text and the upload move about 6 MB per frame (the flush is not timed).
void BM_DrawTunnelFrameAfterOtherWork(benchmark::State& st) {
  intro::TunnelTables& tables = built_tables();
  canvas::Canvas canvas;
  std::vector<std::uint8_t> other_work(48u << 20, 1);
  intro::TunnelState state;
  state.colour_mode = static_cast<std::int32_t>(st.range(0));
  canvas::begin_drawing(canvas, canvas::screen_output(canvas));
  for (auto _ : st) {
    st.PauseTiming();
    std::memset(other_work.data(), static_cast<int>(state.shift_x), other_work.size());
    canvas::clear_screen(canvas, 0);
    st.ResumeTiming();
    intro::animate_tunnel(state);
    intro::draw_tunnel(tables, state, canvas);
    benchmark::ClobberMemory();
  }
  canvas::end_drawing(canvas);
}
BENCHMARK(BM_DrawTunnelFrameAfterOtherWork)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
