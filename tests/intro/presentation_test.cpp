// The start-up steps and the per-frame drawing with the embedded logo, font and page text on a
// canvas: the logo over the tunnel with its black pixels transparent, and the right page in
// frames 1, 361, 721 and 1,081.
#include <gtest/gtest.h>

#include "canvas/canvas.h"
#include "intro/presentation.h"

using namespace intro;

namespace {

constexpr canvas::Colour tunnel = canvas::rgb(0, 0, 1);  // near black, but not the key
constexpr canvas::Colour ink = canvas::rgb(0xCC, 0xCC, 0xAA);

struct Show {
  canvas::Canvas c;
  PagerState pager;
  Show() {
    load_pictures(c);
    start_pager(pager);
    build_page_text(pager);
    make_logo_sprite(c);
  }
  void frame() {
    canvas::clear_screen(c, tunnel);
    show_logo(c);
    show_page(c, pager);
  }
};

// The text area's pixels of the frame just drawn.
std::vector<std::uint32_t> text_area(const canvas::Canvas& c) {
  std::vector<std::uint32_t> area;
  for (int y = 197; y <= 436; ++y)
    for (int x = 94; x <= 549; ++x) area.push_back(c.screen[y * canvas::screen_width + x]);
  return area;
}

}  // namespace

TEST(Presentation, LogoOverTheTunnelAndThePagesInTurn) {
  Show show;
  ASSERT_EQ(show.pager.page_text.size(), 2907u);
  const canvas::Image& logo = show.c.images.at(logo_image);

  show.frame();  // frame 1
  for (int i = 0; i < 640 * 197; ++i)  // above the text
    ASSERT_EQ(show.c.screen[i], logo.pixels[i] ? logo.pixels[i] : tunnel) << i;
  const auto page1 = text_area(show.c);
  EXPECT_NE(std::count(page1.begin(), page1.end(), ink), 0);
  EXPECT_EQ(std::count(page1.begin(), page1.end(), canvas::rgb(0x33, 0x33, 0x55)), 0)
      << "the font's background is transparent";

  std::vector<std::vector<std::uint32_t>> pages = {page1};
  for (int frame = 2; frame <= 1081; ++frame) {
    show.frame();
    if (frame == 361 || frame == 721 || frame == 1081) pages.push_back(text_area(show.c));
  }
  EXPECT_NE(pages[1], pages[0]);
  EXPECT_NE(pages[2], pages[1]);
  EXPECT_NE(pages[2], pages[0]);
  EXPECT_EQ(pages[3], pages[0]);
}

TEST(Presentation, WithoutPicturesTheShowRunsWithoutThem) {
  canvas::Canvas c;
  make_logo_sprite(c);  // no logo image: the sprite stays black and transparent
  PagerState pager;
  build_page_text(pager);
  canvas::clear_screen(c, tunnel);
  show_logo(c);
  show_page(c, pager);  // no font sprite: nothing drawn
  EXPECT_EQ(std::vector<std::uint32_t>(c.screen.begin(), c.screen.end()),
            std::vector<std::uint32_t>(c.screen.size(), tunnel));
}
