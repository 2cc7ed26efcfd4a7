// The logo and the text pages as the frame loop sees them: decoding the embedded pictures, making
// the page text and the logo sprite at start-up, and drawing the logo and the page every frame.
// A picture that cannot be had leaves its part of the show out; nothing is reported.
#include "intro/presentation.h"

#include "assets/embedded.h"
#include "intro/text_pager.h"

namespace intro {

void load_pictures(canvas::Canvas& canvas) {
  canvas::decode_image(canvas, logo_image, assets::logo_png());
  canvas::load_sprite(canvas, font_sprite, assets::font_bmp());
}

void start_pager(PagerState& pager) {
  pager.page_offset = 0;
  pager.page_countdown = frames_per_page;
}

void build_page_text(PagerState& pager) {
  pager.page_text = page_text_from_file(assets::pages_txt());
}

// A black, wholly transparent sprite with the logo drawn in; its black pixels stay transparent.
// Without a logo image the sprite stays empty; without the sprite drawing cannot begin.
void make_logo_sprite(canvas::Canvas& canvas) {
  canvas::create_sprite(canvas, logo_sprite, canvas::screen_width, canvas::screen_height);
  if (canvas::begin_drawing(canvas, canvas::sprite_output(canvas, logo_sprite))) {
    canvas::draw_image(canvas, logo_image, 0, 0);
    canvas::end_drawing(canvas);
  }
}

void show_logo(canvas::Canvas& canvas, canvas::Lattice only) {
  canvas::display_sprite(canvas, logo_sprite, 0, 0, only);
}

void show_page(canvas::Canvas& canvas, PagerState& pager, canvas::Lattice only) {
  draw_page(canvas, pager.page_offset, pager.page_text, only);
  turn_page(pager.page_offset, pager.page_countdown, pager.page_text.size());
}

}  // namespace intro
