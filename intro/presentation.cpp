// The logo and the text pages as the frame loop sees them: decoding the embedded pictures, making
// the page text and the logo sprite at start-up, and drawing the logo and the page every frame.
// A picture that cannot be had leaves its part of the show out; nothing is reported.
#include "intro/presentation.h"

#include <algorithm>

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

void show_page(canvas::Canvas& canvas, PagerState& pager) {
  draw_page(canvas, pager.page_offset, pager.page_text);
  count_page_frame(pager);
}

void count_page_frame(PagerState& pager) {
  turn_page(pager.page_offset, pager.page_countdown, pager.page_text.size());
}

// Picture pixels keep their top byte 0 in either pixel order.
constexpr std::uint32_t no_picture_pixel = 0xFF000000u;

void find_hidden_points(canvas::Canvas& canvas, const PagerState& pager, HiddenPoints& hidden) {
  std::fill(canvas.screen.begin(), canvas.screen.end(), no_picture_pixel);
  show_logo(canvas, tunnel_raster);
  draw_page(canvas, pager.page_offset, pager.page_text, tunnel_raster);
  hidden = HiddenPoints{};
  for (int j = 0; j < drawn_rows; ++j) {
    const std::uint32_t* row = canvas.screen.data() + 2 * j * screen_width;
    for (int i = 0; i < drawn_columns; ++i) {
      if (row[4 * i] == no_picture_pixel) continue;
      hidden.bits[std::size_t(j) * HiddenPoints::row_words + i / 64] |= std::uint64_t{1} << (i % 64);
      hidden.in_row[j] = true;
    }
  }
}

}  // namespace intro
