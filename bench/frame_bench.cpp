// One frame of the intro composed into the back buffer: clear, logo sprite and the 969 glyph
// cells of a page (what the pictures add), then the same with the tunnel drawn first (the whole
// frame). Target: under 1 ms for the whole frame. Also the parts on their own, and the key setting
// with the sprite's current key, which must derive nothing (the key_derivations counter shows it).
#include <benchmark/benchmark.h>

#include "canvas/canvas.h"
#include "intro/presentation.h"
#include "intro/tunnel.h"

namespace {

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

void BM_WholeFrame(benchmark::State& st) {
  Show show;
  intro::TunnelTables tables;
  intro::TunnelState tunnel;
  intro::allocate_tunnel_tables(tables);
  intro::build_tunnel_tables(tables, tunnel);
  for (auto _ : st) {
    canvas::clear_screen(show.c, 0);
    canvas::begin_drawing(show.c, canvas::screen_output(show.c));
    intro::animate_tunnel(tunnel);
    intro::draw_tunnel(tables, tunnel, show.c);
    canvas::end_drawing(show.c);
    intro::show_logo(show.c);
    intro::show_page(show.c, show.pager);
    intro::step_colour_mode(tunnel);
    benchmark::DoNotOptimize(show.c.screen.data());
  }
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

void BM_LogoSprite(benchmark::State& st) {
  Show show;
  for (auto _ : st) {
    intro::show_logo(show.c);
    benchmark::DoNotOptimize(show.c.screen.data());
  }
}
BENCHMARK(BM_LogoSprite)->Unit(benchmark::kMicrosecond);

void BM_Page(benchmark::State& st) {
  Show show;
  for (auto _ : st) {
    intro::draw_page(show.c, 0, show.pager.page_text);
    benchmark::DoNotOptimize(show.c.screen.data());
  }
}
BENCHMARK(BM_Page)->Unit(benchmark::kMicrosecond);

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
