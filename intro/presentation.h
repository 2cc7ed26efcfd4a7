// The logo and the text pages as the frame loop sees them: the start-up steps that make the
// pictures and the page text, and the per-frame drawing of the logo and the current page.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "canvas/canvas.h"
#include "intro/text_pager.h"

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
// Sprite 100 over the tunnel, and draw_page followed by the page turning; each drawn only on
// the pixels of `only`.
void show_logo(canvas::Canvas& canvas, canvas::Lattice only = canvas::every_pixel);
void show_page(canvas::Canvas& canvas, PagerState& pager,
               canvas::Lattice only = canvas::every_pixel);

}  // namespace intro
