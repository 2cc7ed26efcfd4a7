// Sprites and images: the key colour rules, drawing into a sprite, clip rectangles and drawing a
// sprite onto the screen, checked against a plain per-pixel model of what must appear.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "canvas/canvas.h"
#include "picture_files.h"

using namespace canvas;
using namespace test_pictures;

namespace {

constexpr Colour background = rgb(0x33, 0x33, 0x55);
constexpr Colour ink = rgb(0xCC, 0xCC, 0xAA);
constexpr Colour marker = rgb(1, 200, 3);

std::uint32_t at(const Canvas& c, int x, int y) { return c.screen[y * screen_width + x]; }
std::vector<std::uint32_t> shown_pixels(const Canvas& c) { return {c.screen.begin(), c.screen.end()}; }

// A sprite loaded from a picture of the given pixels.
void load(Canvas& c, int number, int width, int height, const std::vector<Colour>& pixels) {
  ASSERT_TRUE(load_sprite(c, number, make_bmp(width, height, pixels, 24)));
}

}  // namespace

TEST(KeyColour, BlackIsTransparentAndNearBlackIsNot) {
  Canvas c;
  load(c, 5, 3, 1, {rgb(0, 0, 0), rgb(0, 0, 1), rgb(1, 0, 0)});
  clear_screen(c, marker);
  display_sprite(c, 5, 10, 10);
  EXPECT_EQ(at(c, 10, 10), marker);
  EXPECT_EQ(at(c, 11, 10), rgb(0, 0, 1));
  EXPECT_EQ(at(c, 12, 10), rgb(1, 0, 0));
}

TEST(KeyColour, SettingTheCurrentKeyTouchesNothing) {
  Canvas c;
  load(c, 0, 2, 1, {background, ink});
  clear_screen(c, marker);
  display_sprite(c, 0, 0, 0);
  EXPECT_EQ(at(c, 0, 0), background) << "no font pixel is black, so it starts opaque";

  set_key_colour(c, 0, background);
  // Pixel 1 takes the key's colour behind the canvas's back: only a new derivation would see it.
  c.sprites.at(0).pixels[1] = pixel(c.order, background);
  for (int i = 0; i < 1000; ++i) set_key_colour(c, 0, background);
  clear_screen(c, marker);
  display_sprite(c, 0, 0, 0);
  EXPECT_EQ(at(c, 0, 0), marker);
  EXPECT_EQ(at(c, 1, 0), background) << "setting the current key derived the transparency";

  set_key_colour(c, 0, ink);  // a different key derives it from the pixels as they are
  clear_screen(c, marker);
  display_sprite(c, 0, 0, 0);
  EXPECT_EQ(at(c, 0, 0), background);
  EXPECT_EQ(at(c, 1, 0), background);
}

TEST(KeyColour, EndDrawingRederivesFromTheDrawnPixels) {
  Canvas c;
  ASSERT_TRUE(create_sprite(c, 100, 4, 4));
  clear_screen(c, marker);
  display_sprite(c, 100, 0, 0);
  EXPECT_EQ(at(c, 0, 0), marker) << "a new sprite is wholly transparent";

  ASSERT_TRUE(decode_image(c, 1, make_png(2, 2, {rgb(0, 0, 1), 0, ink, rgb(9, 9, 9)})));
  ASSERT_NE(begin_drawing(c, sprite_output(c, 100)), 0);
  draw_image(c, 1, 1, 1);
  plot(c, 0, 0, ink);
  end_drawing(c);
  display_sprite(c, 100, 0, 0);
  const std::uint32_t expected[4][4] = {{ink, marker, marker, marker},
                                        {marker, rgb(0, 0, 1), marker, marker},
                                        {marker, ink, rgb(9, 9, 9), marker},
                                        {marker, marker, marker, marker}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(c, x, y), expected[y][x]) << x << "," << y;
}

TEST(Images, DrawIsCutToTheTarget) {
  Canvas c;
  // Larger than the screen: only its top-left 640 x 480 pixels land.
  std::vector<Colour> big(700 * 500);
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 700; ++x) big[y * 700 + x] = rgb(x & 255, y & 255, 1);
  ASSERT_TRUE(decode_image(c, 1, make_bmp(700, 500, big, 24)));
  ASSERT_TRUE(create_sprite(c, 100, 640, 480));
  ASSERT_NE(begin_drawing(c, sprite_output(c, 100)), 0);
  draw_image(c, 1, 0, 0);
  end_drawing(c);
  display_sprite(c, 100, 0, 0);
  EXPECT_EQ(at(c, 639, 479), rgb(639 & 255, 479 & 255, 1));

  // Partly off a sprite target at negative and far positions.
  ASSERT_TRUE(decode_image(c, 2, make_bmp(2, 2, {ink, marker, marker, ink}, 24)));
  ASSERT_TRUE(create_sprite(c, 7, 3, 3));
  ASSERT_NE(begin_drawing(c, sprite_output(c, 7)), 0);
  draw_image(c, 2, -1, -1);
  draw_image(c, 2, 2, 2);
  draw_image(c, 2, 1 << 30, -(1 << 30));
  draw_image(c, 3, 0, 0);  // no such image
  end_drawing(c);
  EXPECT_EQ(c.sprites.at(7).pixels, (std::vector<std::uint32_t>{ink, 0, 0, 0, 0, 0, 0, 0, ink}));
}

TEST(Sprites, MissingSpritesAndFailedDrawingDoNothing) {
  Canvas c;
  clear_screen(c, marker);
  EXPECT_FALSE(create_sprite(c, 100, 0, 480));
  EXPECT_EQ(begin_drawing(c, sprite_output(c, 100)), 0);
  set_key_colour(c, 100, ink);
  clip_sprite(c, 100, 0, 0, 8, 16);
  display_sprite(c, 100, 0, 0);
  EXPECT_TRUE(c.sprites.empty());
  EXPECT_EQ(shown_pixels(c), std::vector<std::uint32_t>(c.screen.size(), marker));
}

TEST(ClipSprite, ClampsToTheSprite) {
  struct Case {
    int x, y, w, h;
    int cx, cy, cw, ch;
  };
  const Case cases[] = {
      {8, 0, 8, 16, 8, 0, 8, 16},           // one font cell
      {-1, -1, -1, -1, 0, 0, 752, 16},      // all four -1: the whole sprite again
      {-8, 0, 8, 16, 0, 0, 8, 16},          // code 31: negative x becomes the space cell
      {-184, 0, 8, 16, 0, 0, 8, 16},        // code 9
      {752, 0, 8, 16, 752, 0, 0, 16},       // code 126: at the width, empty
      {1344, 0, 8, 16, 752, 0, 0, 16},      // code 200: past it, empty
      {748, 0, 8, 16, 748, 0, 4, 16},       // width cut at the right edge
      {0, 10, 8, 16, 0, 10, 8, 6},          // height cut at the bottom
      {0, 40, 8, 16, 0, 16, 8, 0},          // y limited to the height
      {5, -1, -1, 3, 5, 0, 0, 3},           // a lone -1 is not the whole-sprite form
  };
  Canvas c;
  load(c, 0, 752, 16, std::vector<Colour>(752 * 16, ink));
  for (const Case& k : cases) {
    clip_sprite(c, 0, k.x, k.y, k.w, k.h);
    const Sprite& s = c.sprites.at(0);
    EXPECT_EQ((std::array{s.clip_x, s.clip_y, s.clip_width, s.clip_height}),
              (std::array{k.cx, k.cy, k.cw, k.ch}))
        << k.x << "," << k.y << "," << k.w << "," << k.h;
  }
}

// Random sprites, keys, clip rectangles, positions (many partly or wholly off the screen) and
// lattices against a per-pixel model of rules 1 and 5.
TEST(DisplaySprite, MatchesThePerPixelModel) {
  std::mt19937 random(1234);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 400; ++round) {
    const int w = pick(1, 150), h = pick(1, 20);  // clips narrower and wider than 64 columns
    std::vector<Colour> pixels(w * h);
    for (auto& p : pixels) p = pick(0, 2) ? 0 : rgb(pick(0, 1), 0, pick(0, 1));  // black-heavy
    Canvas c;
    load(c, 3, w, h, pixels);
    const Colour key = pick(0, 1) ? 0 : rgb(0, 0, 1);
    set_key_colour(c, 3, key);
    const int cx = pick(-2, w + 2), cy = pick(-2, h + 2), cw = pick(-2, w + 2), ch = pick(-2, h + 2);
    clip_sprite(c, 3, cx, cy, cw, ch);
    const int x = pick(-50, screen_width + 5), y = pick(-30, screen_height + 5);
    constexpr std::array lattices{Lattice{}, Lattice{4, 2}, Lattice{3, 5}, Lattice{64, 1},
                                  Lattice{1, 7}, Lattice{0, -3}};  // the last one: every pixel
    const Lattice only = lattices[round % lattices.size()];
    const int step_x = std::max(only.step_x, 1), step_y = std::max(only.step_y, 1);
    clear_screen(c, marker);
    display_sprite(c, 3, x, y, only);

    std::vector<std::uint32_t> model(screen_width * screen_height, marker);
    const Sprite& s = c.sprites.at(3);
    for (int sy = s.clip_y; sy < s.clip_y + s.clip_height; ++sy)
      for (int sx = s.clip_x; sx < s.clip_x + s.clip_width; ++sx) {
        const int px = x + sx - s.clip_x, py = y + sy - s.clip_y;
        const Colour colour = pixels[sy * w + sx];
        if (colour != key && px >= 0 && py >= 0 && px < screen_width && py < screen_height &&
            px % step_x == 0 && py % step_y == 0)
          model[py * screen_width + px] = colour;
      }
    ASSERT_EQ(shown_pixels(c), model) << "round " << round;
  }
}
