// The picture readers: what they make of good BMP and PNG files, and that they refuse truncated,
// corrupted or oversized ones without reading past the buffer (run under ASan to see the latter).
#include <gtest/gtest.h>

#include "canvas/canvas.h"
#include "picture_files.h"

using namespace canvas;
using namespace test_pictures;

namespace {

// A 5 x 3 picture with odd colours, including black and near-black, so row order, stride
// padding and channel order all show.
const std::vector<Colour> sample = {
    rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(0, 0, 0),    rgb(0, 0, 1),
    rgb(1, 2, 3),   rgb(9, 8, 7),   rgb(50, 60, 70), rgb(255, 255, 255), rgb(0x33, 0x33, 0x55),
    rgb(7, 7, 7),   rgb(200, 1, 9), rgb(0, 128, 0), rgb(128, 0, 128), rgb(0xCC, 0xCC, 0xAA)};

// Refusal and a wrong size both come back as an empty vector, so a comparison with the 15 sample
// colours fails. Each call has its own canvas, so no earlier image can stand in.
std::vector<Colour> decoded(const Bytes& file) {
  Canvas c;
  if (!decode_image(c, 1, file)) return {};
  const Image& image = c.images.at(1);
  if (image.width != 5 || image.height != 3) return {};
  return image.pixels;
}

}  // namespace

TEST(PictureDecoding, ReadsEveryStoredLayoutToTheSameColours) {
  // Five pixels take 5, 15 or 20 bytes at 8, 24 and 32 bits, stored in rows of 8, 16 and 20, so
  // only the 32-bit rows have no padding.
  EXPECT_EQ(decoded(make_bmp(5, 3, sample, 8)), sample);
  EXPECT_EQ(decoded(make_bmp(5, 3, sample, 8, /*top_down=*/true)), sample);
  EXPECT_EQ(decoded(make_bmp(5, 3, sample, 24)), sample);
  EXPECT_EQ(decoded(make_bmp(5, 3, sample, 32, true)), sample);
  EXPECT_EQ(decoded(make_png(5, 3, sample, PNG_FORMAT_RGB)), sample);
  EXPECT_EQ(decoded(make_png(5, 3, sample, PNG_FORMAT_RGBA)), sample);  // alpha dropped
  // Indices and palette are both reversed: pixel 0 stores index 14, and palette entry 14 is
  // sample[0]. A reader that skipped the palette lookup would not match.
  std::vector<std::uint8_t> indices(15);
  for (int i = 0; i < 15; ++i) indices[i] = std::uint8_t(14 - i);
  std::vector<Colour> palette(sample.rbegin(), sample.rend());
  EXPECT_EQ(decoded(make_palette_png(5, 3, indices, palette)), sample);
}

// Layouts where PNG readers differ most: 16-bit samples keep their high byte, low-depth grey
// scales up to 0..255, alpha and tRNS are dropped, Adam7 interlacing is undone.
TEST(PictureDecoding, ReadsEveryPngLayoutToEightBitColours) {
  // The low byte 0xA5 tells truncation from rounding: a sample of 0x00A5 is 165, and 165 / 257
  // rounds to 1, while its high byte gives 0. Red is the lowest byte of a colour, so shifts 0, 8,
  // 16 write red, green, blue.
  Bytes rgba16, grey_alpha;
  for (auto c : sample) {
    for (int k : {0, 8, 16}) rgba16.insert(rgba16.end(), {std::uint8_t(c >> k), 0xA5});
    rgba16.insert(rgba16.end(), {0x12, 0x34});
    grey_alpha.insert(grey_alpha.end(), {std::uint8_t(c), 0x40});
  }
  // The total must be a multiple of row_bytes, or the last row would run past the end. Here 120
  // bytes make three rows of 40, and 30 make three of 10.
  const auto rows_of = [](const Bytes& all, std::size_t row_bytes) {
    std::vector<Bytes> rows;
    for (std::size_t at = 0; at < all.size(); at += row_bytes)
      rows.emplace_back(all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(at + row_bytes));
    return rows;
  };
  // Grey 4-bit, two pixels a byte, high nibble first: levels 0..14 in order.
  const std::vector<Bytes> grey4 = {{0x01, 0x23, 0x40}, {0x56, 0x78, 0x90}, {0xAB, 0xCD, 0xE0}};
  // Level 15 must reach 255, hence the factor 17: level 14 becomes 238. Five 4-bit pixels fill two
  // and a half bytes, so each row's last nibble is padding.
  std::vector<Colour> grey4_expected;
  for (int i = 0; i < 15; ++i) grey4_expected.push_back(rgb(17u * i, 17u * i, 17u * i));
  // Palette 2-bit with tRNS: indices 0 1 2 3 0 | 3 2 1 0 3 | 1 1 2 2 0.
  const std::vector<Colour> four = {rgb(255, 0, 0), rgb(1, 2, 3), rgb(0, 0, 0), rgb(0x33, 0x33, 0x55)};
  // The first pixel sits in the top two bits: 0x1B is 00 01 10 11, indices 0 1 2 3, and the fifth
  // pixel starts the next byte.
  const std::vector<Bytes> pal2 = {{0x1B, 0x00}, {0xE4, 0xC0}, {0x5A, 0x00}};
  std::vector<Colour> pal2_expected;
  for (int i : {0, 1, 2, 3, 0, 3, 2, 1, 0, 3, 1, 1, 2, 2, 0}) pal2_expected.push_back(four[i]);
  std::vector<Colour> grey_expected;
  for (auto c : sample) grey_expected.push_back(rgb(c & 255, c & 255, c & 255));

  struct Case {
    const char* what;
    Bytes file;
    std::vector<Colour> expected;
  };
  // The transparency list makes palette entry 0 fully transparent, yet its red is still expected.
  const Case cases[] = {
      {"RGBA 16-bit interlaced",
       make_raw_png(5, 3, PNG_COLOR_TYPE_RGBA, 16, true, rows_of(rgba16, 40)), sample},
      {"grey + alpha 8-bit", make_raw_png(5, 3, PNG_COLOR_TYPE_GA, 8, false, rows_of(grey_alpha, 10)),
       grey_expected},
      {"grey 4-bit interlaced", make_raw_png(5, 3, PNG_COLOR_TYPE_GRAY, 4, true, grey4),
       grey4_expected},
      {"palette 2-bit with tRNS",
       make_raw_png(5, 3, PNG_COLOR_TYPE_PALETTE, 2, false, pal2, four, {0, 128, 255, 7}),
       pal2_expected},
  };
  for (const Case& k : cases) EXPECT_EQ(decoded(k.file), k.expected) << k.what;
}

TEST(PictureDecoding, GreyPngBecomesEqualChannels) {
  Canvas c;
  ASSERT_TRUE(decode_image(c, 1, make_png(2, 1, {rgb(10, 0, 0), rgb(200, 0, 0)}, PNG_FORMAT_GRAY)));
  EXPECT_EQ(c.images.at(1).pixels, (std::vector<Colour>{rgb(10, 10, 10), rgb(200, 200, 200)}));
}

TEST(PictureDecoding, RefusesEveryTruncation) {
  for (const Bytes& whole : {make_bmp(5, 3, sample, 8), make_bmp(5, 3, sample, 24),
                             make_png(5, 3, sample, PNG_FORMAT_RGB)}) {
    // Starts at the empty file and ends one byte short, so even a PNG missing only the end of its
    // last checksum must be refused.
    for (std::size_t n = 0; n < whole.size(); ++n) {
      Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
      cut.shrink_to_fit();  // so ASan sees any read past the end
      Canvas c;
      EXPECT_FALSE(decode_image(c, 1, cut)) << "accepted " << n << " of " << whole.size();
      EXPECT_FALSE(load_sprite(c, 0, cut));
      EXPECT_TRUE(c.images.empty() && c.sprites.empty());
    }
  }
}

TEST(PictureDecoding, RefusesBmpHeadersItCannotRead) {
  struct Case {
    const char* what;
    std::size_t field;
    int width;  // 2 or 4 bytes
    std::uint32_t value;
  };
  // The untouched file is 1102 bytes with pixels at 1078, after a palette starting at 54. Offset
  // 60 is therefore inside the buffer but in the palette, and 257 entries would run to 1082, into
  // the pixels.
  const Case cases[] = {
      {"signature", 0, 2, 'X' | ('M' << 8)},
      {"file size past the buffer", bmp_file_size, 4, 100000},
      {"pixel offset past the buffer", bmp_pixel_offset, 4, 100000},
      {"pixel offset inside the palette", bmp_pixel_offset, 4, 60},
      {"information header too small", bmp_info_size, 4, 12},
      {"information header past the buffer", bmp_info_size, 4, 5000},
      {"zero width", bmp_width, 4, 0},
      {"negative width", bmp_width, 4, std::uint32_t(-5)},
      {"huge width", bmp_width, 4, 5000},
      {"zero height", bmp_height, 4, 0},
      {"most negative height", bmp_height, 4, 0x80000000u},
      {"two planes", bmp_planes, 2, 2},
      {"4 bits per pixel", bmp_bits, 2, 4},
      {"16 bits per pixel", bmp_bits, 2, 16},
      {"run-length compression", bmp_compression, 4, 1},
      {"palette of 257", bmp_colours_used, 4, 257},
  };
  for (const Case& k : cases) {
    Bytes file = make_bmp(5, 3, sample, 8);
    // The width matters: a 4-byte write to the planes field would also zero the bit count beside
    // it, and the file could be refused for that instead.
    if (k.width == 2) put16(file, k.field, k.value); else put32(file, k.field, k.value);
    Canvas c;
    EXPECT_FALSE(decode_image(c, 1, file)) << k.what;
  }
}

TEST(PictureDecoding, RefusesOversizedAndUnknownPictures) {
  Canvas c;
  // The two calls pin both sides of the limit: one pixel over is refused, the limit itself is
  // accepted.
  EXPECT_FALSE(decode_image(c, 1, make_png(max_picture_side + 1, 1,
                                           std::vector<Colour>(max_picture_side + 1, 0))));
  EXPECT_TRUE(decode_image(c, 1, make_png(max_picture_side, 1,
                                          std::vector<Colour>(max_picture_side, 0))));
  Bytes png = make_png(5, 3, sample);
  // Bytes 16 to 19 hold the width, so byte 20 is the top byte of the height, turning 3 into
  // 0x40000003.
  png[20] ^= 0x40;  // IHDR width, so its checksum no longer matches
  EXPECT_FALSE(decode_image(c, 1, png));
  // The widest picture took number 1 above, so a failed decode must also remove the image already
  // there.
  EXPECT_FALSE(c.images.contains(1)) << "a failed decode leaves the number free";
  EXPECT_FALSE(decode_image(c, 1, Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}));
}
