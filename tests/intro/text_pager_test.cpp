// The text pages: the page schedule over many frames for full, short, ragged and empty texts,
// the cells of a line (unknown codes, overlap of neighbouring lines), and the free key setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "intro/presentation.h"
#include "intro/text_pager.h"

using namespace intro;
using canvas::Canvas;
using canvas::Colour;

namespace {

constexpr Colour upper_ink = canvas::rgb(200, 10, 10);
constexpr Colour lower_ink = canvas::rgb(10, 200, 10);
constexpr Colour tunnel = canvas::rgb(1, 2, 3);

// A stand-in font: background everywhere, with cell 'A' solid upper_ink and cell 'B' solid
// lower_ink over all 16 rows, so overlaps and positions show plainly.
void make_test_font(Canvas& c) {
  ASSERT_TRUE(canvas::create_sprite(c, font_sprite, 752, 16));
  ASSERT_NE(canvas::begin_drawing(c, canvas::sprite_output(c, font_sprite)), 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 752; ++x) {
      const int code = 32 + x / 8;
      canvas::plot(c, x, y, code == 'A' ? upper_ink : code == 'B' ? lower_ink : text_key_colour);
    }
  canvas::end_drawing(c);
}

std::uint32_t at(const Canvas& c, int x, int y) { return c.screen[y * canvas::screen_width + x]; }
std::vector<std::uint32_t> shown_pixels(const Canvas& c) { return {c.screen.begin(), c.screen.end()}; }

// The offset drawn in each of `frames` frames.
std::vector<std::int32_t> schedule(std::size_t text_length, int frames) {
  Canvas c;
  PagerState pager;
  pager.page_text = std::string(text_length, 'x');
  start_pager(pager);
  std::vector<std::int32_t> drawn;
  for (int f = 0; f < frames; ++f) {
    drawn.push_back(pager.page_offset);
    show_page(c, pager);
  }
  return drawn;
}

}  // namespace

TEST(PageSchedule, EachPageShowsFor360FramesThenTheFirstAgain) {
  struct Case {
    std::size_t length;
    std::vector<std::int32_t> pages;  // page offsets in turn, 360 frames each
  };
  const Case cases[] = {
      {2907, {0, 969, 1938, 0}},
      {500, {0, 0, 0}},         // shorter than a page: only the first
      {969 + 100, {0, 969, 0}},  // a ragged last page, then the first
      {0, {0, 0}},              // empty: stays at 0
  };
  for (const Case& k : cases) {
    const auto drawn = schedule(k.length, int(k.pages.size()) * 360);
    for (std::size_t f = 0; f < drawn.size(); ++f)
      ASSERT_EQ(drawn[f], k.pages[f / 360]) << "length " << k.length << ", frame " << f + 1;
  }
}

TEST(DrawTextLine, UnknownCodesLeaveAnEmptyCellAndKeepTheirPlace) {
  Canvas reference, c;
  make_test_font(reference);
  make_test_font(c);
  canvas::clear_screen(reference, tunnel);
  draw_text_line(reference, font_sprite, 10, 20, 8, 16, "A B B B");
  for (const char odd : {'\t', char(126), char(200)}) {
    canvas::clear_screen(c, tunnel);
    draw_text_line(c, font_sprite, 10, 20, 8, 16, std::string("A") + odd + "B B B");
    EXPECT_EQ(shown_pixels(c), shown_pixels(reference)) << "code " << int(static_cast<unsigned char>(odd));
  }
  EXPECT_EQ(at(reference, 10, 20), upper_ink);
  EXPECT_EQ(at(reference, 18, 20), tunnel) << "the space cell's background is transparent";
  EXPECT_EQ(at(reference, 26 + 7, 20 + 15), lower_ink);
}

TEST(DrawPage, TheLowerLineLiesOnTopWhereCellsOverlap) {
  Canvas c;
  make_test_font(c);
  canvas::clear_screen(c, tunnel);
  // Line 0: A over the first cell and the third; line 1: B under the first, a space under the third.
  std::string text = "A A" + std::string(54, ' ') + "B  " + std::string(54, ' ');
  draw_page(c, 0, text);
  const int overlap = text_y + line_spacing;  // first of the 2 shared rows
  EXPECT_EQ(at(c, text_x, overlap - 1), upper_ink);
  EXPECT_EQ(at(c, text_x, overlap), lower_ink);
  EXPECT_EQ(at(c, text_x, overlap + 1), lower_ink);
  EXPECT_EQ(at(c, text_x + 16, overlap + 1), upper_ink) << "background of the lower line shows through";
  EXPECT_EQ(at(c, text_x + 16, overlap + 2), tunnel);
}

TEST(DrawPage, MissingLinesAndAPartialLastLineDrawOnlyWhatIsThere) {
  Canvas c;
  make_test_font(c);
  canvas::clear_screen(c, tunnel);
  draw_page(c, 969, std::string(969, ' ') + std::string(57, 'B') + "BB");  // 1 line and 2 cells
  EXPECT_EQ(at(c, text_x + 57 * 8 - 1, text_y), lower_ink);
  EXPECT_EQ(at(c, text_x + 15, text_y + line_spacing + 2), lower_ink);
  EXPECT_EQ(at(c, text_x + 16, text_y + line_spacing + 2), tunnel);
  EXPECT_EQ(at(c, text_x, text_y + 2 * line_spacing + 2), tunnel);
}

TEST(DrawPage, OnlyTheFirstKeySettingDerivesTransparency) {
  Canvas c;
  make_test_font(c);
  PagerState pager;
  pager.page_text = std::string(2907, 'A');
  show_page(c, pager);
  // The first pixel of cell 'A' takes the key's colour behind the canvas's back: a later key
  // setting that derived the transparency again would make it transparent.
  c.sprites.at(font_sprite).pixels[('A' - 32) * 8] = canvas::pixel(c.order, text_key_colour);
  for (int f = 0; f < 10; ++f) {
    canvas::clear_screen(c, tunnel);
    show_page(c, pager);
  }
  EXPECT_EQ(at(c, text_x, text_y), canvas::pixel(c.order, text_key_colour));
}

TEST(DrawPage, WithoutAFontNothingIsDrawn) {
  Canvas c;
  canvas::clear_screen(c, tunnel);
  PagerState pager;
  pager.page_text = std::string(2907, 'A');
  show_page(c, pager);
  EXPECT_EQ(shown_pixels(c), std::vector<std::uint32_t>(c.screen.size(), tunnel));
  EXPECT_EQ(pager.page_countdown, 359);
}

TEST(PageText, LineEndsAreDroppedAndNothingElse) {
  const std::string file = "ab\ncd\r\n\n~\t\n";
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()),
                                            file.size());
  EXPECT_EQ(page_text_from_file(bytes), "abcd~\t");
}
