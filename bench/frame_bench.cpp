// One frame of the intro composed into the back buffer, as the frame loop draws it (run_frame on
// the null host, which reads no input and presents nothing): warm, frame after frame, and "live",
// with the caches emptied between frames as the presentation and the rest of the system empty them
// in the running intro (the emptying is not timed). Also the pictures' parts on their own, and the
// key setting with the sprite's current key, which must cost next to nothing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "canvas/canvas.h"
#include "intro/frame_loop.h"
#include "intro/presentation.h"
#include "platform/null/null_host.h"

namespace {

// More than the caches hold: in the running intro, the frame's upload and presentation, the X
// server and the sound move several megabytes between two frames.
constexpr std::size_t other_work_bytes = std::size_t{32} << 20;

void BM_WholeFrame(benchmark::State& st) {
  const bool live = st.range(0) != 0;
  platform::NullHost host;
  auto state = std::make_unique<intro::IntroState>();
  intro::start_up(host, *state, nullptr);
  std::vector<std::uint8_t> other_work(live ? other_work_bytes : 0);
  int frame = 0;
  for (auto _ : st) {
    if (live) {
      st.PauseTiming();
      std::memset(other_work.data(), ++frame, other_work.size());
      benchmark::ClobberMemory();
      st.ResumeTiming();
    }
    intro::run_frame(host, *state);
  }
  st.SetLabel(live ? "live: caches emptied between frames" : "warm");
}
BENCHMARK(BM_WholeFrame)->Arg(0)->Arg(1)->ArgName("live")->Unit(benchmark::kMicrosecond);

struct Show {
  canvas::Canvas c;
  intro::PagerState pager;
  Show() {
    intro::load_pictures(c);
    intro::start_pager(pager);
    intro::build_page_text(pager);
    intro::make_logo_sprite(c);
  }
};

void BM_ClearLogoAndPage(benchmark::State& st) {
  Show show;
  for (auto _ : st) {
    canvas::clear_screen(show.c, 0);
    intro::show_logo(show.c);
    intro::show_page(show.c, show.pager);
    benchmark::DoNotOptimize(show.c.screen.data());
  }
}
BENCHMARK(BM_ClearLogoAndPage)->Unit(benchmark::kMicrosecond);

// The logo and the page drawn whole (after a page turn) and on the tunnel's raster alone (once
// per page, to find the raster points they hide).
canvas::Lattice lattice_arg(const benchmark::State& st) {
  return st.range(0) != 0 ? intro::tunnel_raster : canvas::every_pixel;
}

void BM_LogoSprite(benchmark::State& st) {
  Show show;
  for (auto _ : st) {
    intro::show_logo(show.c, lattice_arg(st));
    benchmark::DoNotOptimize(show.c.screen.data());
  }
}
BENCHMARK(BM_LogoSprite)->Arg(0)->Arg(1)->ArgName("raster")->Unit(benchmark::kMicrosecond);

void BM_Page(benchmark::State& st) {
  Show show;
  for (auto _ : st) {
    intro::draw_page(show.c, 0, show.pager.page_text, lattice_arg(st));
    benchmark::DoNotOptimize(show.c.screen.data());
  }
}
BENCHMARK(BM_Page)->Arg(0)->Arg(1)->ArgName("raster")->Unit(benchmark::kMicrosecond);

// The start-up's picture steps, made on the start-up's second thread while the window opens.
void BM_LoadPictures(benchmark::State& st) {
  for (auto _ : st) {
    canvas::Canvas c;
    intro::load_pictures(c);
    benchmark::DoNotOptimize(c.images.size());
  }
}
BENCHMARK(BM_LoadPictures)->Unit(benchmark::kMillisecond);

void BM_MakeLogoSprite(benchmark::State& st) {
  canvas::Canvas c;
  intro::load_pictures(c);
  for (auto _ : st) {
    intro::make_logo_sprite(c);
    benchmark::DoNotOptimize(c.sprites.size());
  }
}
BENCHMARK(BM_MakeLogoSprite)->Unit(benchmark::kMillisecond);

// The font sprite's 12,032 pixels are derived once when the key first changes; every later
// setting with the same key must cost next to nothing.
void BM_SetCurrentKeyColour(benchmark::State& st) {
  Show show;
  canvas::set_key_colour(show.c, intro::font_sprite, intro::text_key_colour);
  for (auto _ : st) canvas::set_key_colour(show.c, intro::font_sprite, intro::text_key_colour);
}
BENCHMARK(BM_SetCurrentKeyColour);

}  // namespace

BENCHMARK_MAIN();
