// The movie's picture: sizes accepted and refused, the picture's place, and scaled frames whose
// pixels are the source pixels repeated (squares at a whole factor, nearest pixels with --fit),
// black around them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "tools/intro_capture/frame_scaler.h"
#include "tools/intro_capture/picture_layout.h"

namespace {

using capture::PictureLayout;
using capture::Scaling;

// The sizes just outside the range miss it by 2, not 1: 638x480 and 7682x4320 are even, so only
// the range check can refuse them.
TEST(MovieSize, AcceptsEvenSidesFrom640x480To7680x4320) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"1920x1080", true}, {"640x480", true},   {"7680x4320", true},  {"1921x1080", false},
      {"1920x1081", false}, {"638x480", false}, {"640x478", false},   {"7682x4320", false},
      {"7680x4322", false}, {"1920", false},    {"1920x", false},     {"x1080", false},
      {"1920x1080x2", false}, {"-640x480", false}, {"1920 x1080", false}, {"", false},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    std::string error;
    EXPECT_EQ(capture::parse_movie_size(c.text, w, h, error), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.text;
    }
  }
}

// With a whole factor the picture is 640x480 times the largest integer that fits both sides: for
// 1920x1080 that is min(3, 2) = 2, giving 1280x960 at ((1920 - 1280) / 2, (1080 - 960) / 2) =
// (320, 60). Fit takes the largest 4:3 area instead, 1440x1080 there. Odd offsets go down to even:
// (1080 - 750) / 2 = 165 becomes 164.
TEST(PictureLayout, WholeFactorOrFittedAreaCentredOnEvenPixels) {
  const struct {
    int width, height;
    Scaling scaling;
    PictureLayout expected;
  } cases[] = {
      {1920, 1080, Scaling::whole_factor, {1920, 1080, 320, 60, 1280, 960}},
      {1920, 1080, Scaling::fit, {1920, 1080, 240, 0, 1440, 1080}},
      {640, 480, Scaling::whole_factor, {640, 480, 0, 0, 640, 480}},
      {640, 480, Scaling::fit, {640, 480, 0, 0, 640, 480}},
      {3840, 2160, Scaling::whole_factor, {3840, 2160, 640, 120, 2560, 1920}},
      {7680, 4320, Scaling::whole_factor, {7680, 4320, 960, 0, 5760, 4320}},
      {1922, 1080, Scaling::whole_factor, {1922, 1080, 320, 60, 1280, 960}},  // 321 made even
      {1000, 1080, Scaling::fit, {1000, 1080, 0, 164, 1000, 750}},  // narrower than 4:3
  };
  for (const auto& c : cases) {
    const PictureLayout l = capture::layout_picture(c.width, c.height, c.scaling);
    const PictureLayout& e = c.expected;
    // Compared as vectors so that a failure prints all six numbers of both layouts.
    EXPECT_EQ(std::vector<int>({l.width, l.height, l.picture_x, l.picture_y, l.picture_width,
                                l.picture_height}),
              std::vector<int>({e.width, e.height, e.picture_x, e.picture_y, e.picture_width,
                                e.picture_height}))
        << c.width << "x" << c.height;
  }
}

// A back buffer where every pixel differs from its neighbours, so a pixel taken from the wrong
// place shows.
std::vector<std::uint32_t> numbered_back_buffer() {
  std::vector<std::uint32_t> pixels(canvas::screen_width * canvas::screen_height);
  // Multiplying by an odd number and keeping the low 24 bits gives a different value for every
  // index below 2^24, so no two pixels of the buffer are equal.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
  return pixels;
}

TEST(FrameScaler, RepeatsTheSourcePixelsAndFillsTheRestBlack) {
  const std::vector<std::uint32_t> source = numbered_back_buffer();
  const struct {
    int width, height;
    Scaling scaling;
  } cases[] = {
      {1920, 1080, Scaling::whole_factor},
      {1920, 1080, Scaling::fit},
      {640, 480, Scaling::whole_factor},
      {2000, 1500, Scaling::fit},  // 2000 / 640 = 3.125: runs of 3 and 4 pixels
  };
  for (const auto& c : cases) {
    const PictureLayout l = capture::layout_picture(c.width, c.height, c.scaling);
    // The 64 extra bytes make a scaler that steps rows by width x 4 instead of the stride land in
    // the wrong place.
    const std::size_t stride = static_cast<std::size_t>(l.width) * 4 + 64;  // padded rows
    // The 0xAB fill makes any pixel the scaler leaves unwritten differ from both black and picture
    // pixels, whose fourth byte must be 0.
    std::vector<std::uint8_t> frame(stride * l.height, 0xAB);
    capture::FrameScaler scaler(l);
    scaler.scale(source.data(), platform::PixelOrder::red_low, frame.data(), stride);

    // Counts mismatches: only the first is reported, and the scan stops after the row that holds
    // it, so a wrong frame does not flood the log.
    int wrong = 0;
    for (int y = 0; y < l.height && wrong == 0; ++y) {
      for (int x = 0; x < l.width; ++x) {
        const std::uint8_t* p = &frame[y * stride + x * 4];
        // The cast keeps the top byte's shift out of int's sign bit.
        const std::uint32_t got = p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
        const int px = x - l.picture_x, py = y - l.picture_y;
        std::uint32_t want = 0;
        // Outside the picture want stays 0, so the borders must be zero in all four bytes.
        if (px >= 0 && py >= 0 && px < l.picture_width && py < l.picture_height) {
          // The source pixel under the centre of the movie pixel.
          const auto sx = static_cast<int>((px + 0.5) * canvas::screen_width / l.picture_width);
          // The half samples at pixel centres. Across a 2000 wide picture, column 2 gives 2.5 x
          // 640 / 2000 = 0.8, source column 0, and column 3 gives 1.12, source column 1.
          const auto sy = static_cast<int>((py + 0.5) * canvas::screen_height / l.picture_height);
          const std::uint32_t s = source[sy * canvas::screen_width + sx];
          // The source has red in its low byte, so red and blue trade places while green stays.
          want = (s >> 16 & 0xFF) | (s & 0xFF00) | (s & 0xFF) << 16;  // blue byte first
        }
        if (got != want && wrong++ == 0)
          ADD_FAILURE() << c.width << "x" << c.height << " at (" << x << ", " << y << ")";
      }
    }
  }
}

}  // namespace
