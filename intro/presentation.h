// The logo and the text pages as the frame loop sees them: the start-up steps that make the
// pictures and the page text, and the per-frame drawing of the logo and the current page.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "canvas/canvas.h"
#include "intro/text_pager.h"
#include "intro/tunnel.h"

namespace intro {

// The platform objects' numbers (the font is sprite 0, font_sprite).
constexpr int logo_image = 1;
constexpr int logo_sprite = 100;

struct PagerState {
  std::string page_text;            // lines of exactly 57 characters
  std::int32_t page_offset = 0;     // character offset of the page shown
  std::int32_t page_countdown = 360;  // frames left before the next page turn
};

void load_pictures(canvas::Canvas& canvas);                 // logo as image 1, font as sprite 0
void start_pager(PagerState& pager);                        // offset 0, countdown 360
void build_page_text(PagerState& pager);                    // the embedded page text
void make_logo_sprite(canvas::Canvas& canvas);              // sprite 100 holding the logo
// Sprite 100 over the tunnel, drawn only on the pixels of `only`.
void show_logo(canvas::Canvas& canvas, canvas::Lattice only = canvas::every_pixel);
void show_page(canvas::Canvas& canvas, PagerState& pager);  // draw_page, then count_page_frame
void count_page_frame(PagerState& pager);  // the page turning alone, for a page left as drawn
// Marks in `hidden` the tunnel's raster points that the logo or the current page covers with an
// opaque pixel. It draws both on the raster over a screen filled with a value no picture's pixel
// has, so the screen must be drawn whole afterwards.
void find_hidden_points(canvas::Canvas& canvas, const PagerState& pager, HiddenPoints& hidden);

}  // namespace intro
