// The committed pictures and page text: the executable carries exactly the files in the tree, and
// each file has the facts the intro relies on (font header and cells, logo size and clear text
// area, the page text's 51 lines of 57 characters with their fixed lines).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "canvas/canvas.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that can't be opened gives an empty vector and no failure here, so callers must check the
// size before they index into the result.
Bytes read_file(const std::string& name) {
  std::ifstream in(std::string(SOURCE_DIR) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads a little-endian number of up to four bytes by starting at the highest one: the bytes 42 4D
// give 0x4D first, then 0x4D42. Nothing checks the range, so the caller must know the file is long
// enough.
std::uint32_t le(const Bytes& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}
// PNG stores its numbers big-endian. The first byte is cast before the shift because a byte
// promotes to a signed int, and a value of 0x80 or more shifted by 24 would reach the sign bit.
std::uint32_t be32(const Bytes& b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Splits the text at newlines and drops them. A carriage return would stay in the line and make it
// 58 characters long. Text after the last newline is reported as a failure but isn't returned as a
// line.
std::vector<std::string> page_lines() {
  const Bytes file = read_file("assets/pages.txt");
  std::vector<std::string> lines;
  std::string line;
  for (char c : file) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  EXPECT_TRUE(line.empty()) << "every line ends with a newline";
  return lines;
}

}  // namespace

TEST(EmbeddedFiles, EqualTheFilesInTheTree) {
  const std::pair<std::span<const std::uint8_t>, const char*> files[] = {
      {assets::logo_png(), "assets/logo.png"},
      {assets::font_bmp(), "assets/font.bmp"},
      {assets::pages_txt(), "assets/pages.txt"}};
  for (const auto& [embedded, name] : files) {
    const Bytes on_disk = read_file(name);
    // Without this check, an empty embedded array would equal a file that couldn't be read.
    EXPECT_FALSE(on_disk.empty()) << name;
    EXPECT_EQ(Bytes(embedded.begin(), embedded.end()), on_disk) << name;
  }
}

TEST(FontFile, HeaderPaletteAndCells) {
  const Bytes f = read_file("assets/font.bmp");
  // The size is 14 + 40 bytes of headers, 256 palette entries of 4 bytes and 752 * 16 pixels: 54 +
  // 1024 + 12032 = 13110. It is asserted because the reads below index without bounds checks.
  ASSERT_EQ(f.size(), 13110u);
  struct Field {
    std::size_t at;
    int bytes;
    std::uint32_t value;
  };
  // Each entry is offset, width in bytes and expected value. The pixels start at 1078 = 54 + 1024,
  // and the width 752 is 94 cells of 8 pixels. As 752 is a multiple of 4, the rows need no
  // padding.
  const Field fields[] = {{0, 2, 'B' | 'M' << 8}, {2, 4, 13110}, {6, 4, 0},     {10, 4, 1078},
                          {14, 4, 40},            {18, 4, 752},  {22, 4, 16},   {26, 2, 1},
                          {28, 2, 8},             {30, 4, 0},    {34, 4, 12032}, {38, 4, 2851},
                          {42, 4, 2851},          {46, 4, 256},  {50, 4, 256}};
  for (const Field& field : fields) EXPECT_EQ(le(f, field.at, field.bytes), field.value) << field.at;
  EXPECT_EQ(le(f, 54, 4), 0x00333355u);  // entry 0: blue 0x55, green 0x33, red 0x33
  EXPECT_EQ(le(f, 58, 4), 0x00CCCCAAu);  // entry 1: blue 0xAA, green 0xCC, red 0xCC
  for (int i = 2; i < 256; ++i) EXPECT_EQ(le(f, 54 + 4 * i, 4), 0u) << "palette entry " << i;

  // Pixel (x, y), y from the top; rows are stored bottom first.
  auto ink = [&](int x, int y) { return f[1078 + (15 - y) * 752 + x]; };
  for (int cell = 0; cell < 94; ++cell) {
    int inked = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = cell * 8; x < cell * 8 + 8; ++x) {
        // Pixels are palette indices, so a limit of 1 keeps them to the two colours set above and
        // makes the sum below a count of inked pixels.
        ASSERT_LE(ink(x, y), 1) << "cell " << cell;
        inked += ink(x, y);
      }
    if (cell == 0) EXPECT_EQ(inked, 0) << "the space is blank";
    else EXPECT_GT(inked, 0) << "code " << cell + 32 << " has no glyph";
  }
  // Rows 14 and 15 hold descenders only.
  for (int x = 0; x < 752; ++x) {
    // Eight columns share a cell, and cell 0 is code 32: x = 568 gives cell 71, code 103, which is
    // 'g'.
    const char code = char(32 + x / 8);
    if (std::string("gjpqy").find(code) == std::string::npos) {
      EXPECT_EQ(ink(x, 14) + ink(x, 15), 0) << "code " << code;
    }
  }
}

TEST(LogoFile, TrueColour640x480WithTheTextAreaClear) {
  const Bytes f = read_file("assets/logo.png");
  // The 8-byte signature and the complete IHDR chunk (length 4, type 4, data 13, checksum 4) take
  // 33 bytes, which covers the fixed offsets read below.
  ASSERT_GT(f.size(), 33u);
  EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 16), "IHDR");
  EXPECT_EQ(be32(f, 16), 640u);
  EXPECT_EQ(be32(f, 20), 480u);
  EXPECT_EQ(f[24], 8);   // bit depth
  EXPECT_EQ(f[25], 2);   // RGB, no alpha
  EXPECT_EQ(f[28], 0);   // not interlaced

  canvas::Canvas c;
  ASSERT_TRUE(canvas::decode_image(c, 1, f));
  const canvas::Image& logo = c.images.at(1);
  // Rows count downwards, so the largest y is the lowest drawn row. An entirely black picture
  // would leave -1 and pass the first limit; the minimum on drawn pixels, 15360, catches that
  // case.
  int drawn = 0, lowest = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (logo.pixels[y * 640 + x] != 0) {
        ++drawn;
        lowest = std::max(lowest, y);
      }
  EXPECT_LT(lowest, 190) << "the logo stays above the text (rows 197 to 436)";
  EXPECT_GT(drawn, 640 * 480 / 20) << "a logo, not a speck";
  EXPECT_LT(drawn, 640 * 480 / 5) << "mostly black, so the tunnel shows";
}

TEST(PageText, FiftyOneLinesOfFiftySevenPrintableCharacters) {
  const auto lines = page_lines();
  ASSERT_EQ(lines.size(), 51u);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    EXPECT_EQ(lines[n].size(), 57u) << "line " << n;
    // Where char is signed, a byte above 127 is negative and fails the lower bound; where it is
    // unsigned, it fails the upper one. The accepted codes all have a cell in the font, which
    // covers 32 to 125.
    for (char c : lines[n]) EXPECT_TRUE(c >= 32 && c <= 124) << "line " << n << ": " << int(c);
  }
}

TEST(PageText, FixedLinesStandAsWritten) {
  const auto lines = page_lines();
  ASSERT_EQ(lines.size(), 51u);
  const std::string blank(57, ' ');
  // The two rules differ in indent but both fill 57 columns: 4 + 49 + 4 and 5 + 48 + 4.
  const std::string rule_a = "    " + std::string(49, '-') + "    ";
  const std::string rule_b = "     " + std::string(48, '-') + "    ";
  const std::pair<int, std::string> fixed[] = {
      {6, blank}, {7, "                * LIVES ON FOREVER 2013 *                "},
      {8, blank}, {9, blank}, {10, rule_a}, {12, rule_a}, {13, blank},
      {14, "              PRESS SPACE FOR FULL SCREEN!               "}, {15, blank},
      {17, " ." + std::string(53, '_') + ". "}, {18, " +" + std::string(53, ' ') + "+ "},
      {21, " :" + std::string(53, ' ') + ": "}, {22, " +" + std::string(53, '-') + "+ "},
      {23, blank}, {24, "                 * FOR FUN, NOT STATUS *                 "},
      {25, blank}, {26, blank}, {27, rule_b}, {29, rule_b}, {30, blank}, {31, blank}, {32, blank},
      {33, "  Written over three nights, my first demo production!!  "},
      {34, blank}, {35, " Greetz! :" + std::string(47, ' ')},
      {40, blank}, {41, blank}, {42, blank}, {43, blank}, {44, rule_a},
      {45, "    Don't worry if I missed you off, maybe next time?    "}, {46, rule_a},
      {47, blank}, {48, blank}, {49, blank},
      {50, " PRESS LEFT RAT KEY TO EXIT!          SEE YOU AGAIN SOON "}};
  for (const auto& [n, text] : fixed) EXPECT_EQ(lines[n], text) << "line " << n;
}

TEST(PageText, DescribedLinesKeepTheirLayout) {
  const auto lines = page_lines();
  ASSERT_EQ(lines.size(), 51u);
  // A blank line passes too, because the search then returns npos, which is larger than 12.
  for (int n = 0; n < 6; ++n)
    EXPECT_EQ(lines[n].find_first_not_of(' ') >= 12, true) << "banner line " << n;
  // Checks for exactly pad spaces on both sides: with pad 4, columns 0 to 3 and 53 to 56 are blank
  // while columns 4 and 52 are not. The offsets assume a line of 57 characters.
  auto framed = [](const std::string& line, int pad) {
    return line.substr(0, pad) == std::string(pad, ' ') && line[pad] != ' ' &&
           line.substr(57 - pad) == std::string(pad, ' ') && line[56 - pad] != ' ';
  };
  EXPECT_TRUE(framed(lines[11], 4)) << lines[11];
  EXPECT_TRUE(framed(lines[28], 6)) << lines[28];
  EXPECT_EQ(lines[16].substr(0, 9), " MUSIC : ");
  // No length is given, so this compares everything to the end of the line: 28 + 29 characters
  // make the full 57.
  EXPECT_EQ(lines[16].substr(28), "PLAY ROUTINE : QUILLBYTE-PLAY");
  EXPECT_EQ(lines[19].substr(0, 29), " :  CREDITS -       CODING - ");
  EXPECT_EQ(lines[19].substr(54), " : ");
  EXPECT_EQ(lines[20].substr(0, 15), " : " + std::string(12, ' '));
  // Columns 40 to 53, after this phrase, are left unchecked, so the name there can change without
  // failing the test.
  EXPECT_EQ(lines[20].substr(15, 25), "Adapted tunnel code from ");
  EXPECT_EQ(lines[20].substr(54), " : ");
  for (int n = 36; n < 40; ++n) EXPECT_EQ(lines[n].substr(0, 3), "   ") << "greetings " << n;
  EXPECT_NE(lines[39].find("...."), std::string::npos);
}
