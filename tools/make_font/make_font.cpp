// make_font: reads the glyph source (94 blocks of 16 rows x 8 cells, '#' ink, '.' background, for
// the codes 32 to 125 in order) and writes the intro's font picture: a 752 x 16 BMP, 8 bits per
// pixel, uncompressed, bottom row first, 256-entry palette with background at index 0 and ink at
// index 1. Usage: make_font GLYPHS.txt FONT.bmp. Any mistake in the source is a one-line error.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int first_code = 32, last_code = 125;
constexpr int cells = last_code - first_code + 1;  // 94
constexpr int cell_width = 8, cell_height = 16;
constexpr int width = cells * cell_width;  // 752
constexpr int height = cell_height;
constexpr std::array<std::uint8_t, 3> background_rgb = {0x33, 0x33, 0x55};
constexpr std::array<std::uint8_t, 3> ink_rgb = {0xCC, 0xCC, 0xAA};
constexpr int resolution = 2851;  // pixels per metre, 72 dots per inch

struct Failure {
  std::string message;
};

// Index per pixel, row 0 at the top.
std::vector<std::uint8_t> read_glyphs(std::istream& in) {
  std::vector<std::uint8_t> pixels(std::size_t(width) * height, 0);
  std::string line;
  int line_number = 0, code = first_code - 1, row = cell_height;
  while (std::getline(in, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = "line " + std::to_string(line_number) + ": ";
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '@') {
      if (row != cell_height) throw Failure{where + "glyph " + std::to_string(code) + " has " +
                                            std::to_string(row) + " rows, not 16"};
      int stated = 0;
      std::istringstream header(line.substr(1));
      if (!(header >> stated) || stated != code + 1)
        throw Failure{where + "expected the block of code " + std::to_string(code + 1)};
      code = stated;
      if (code > last_code) throw Failure{where + "code past " + std::to_string(last_code)};
      row = 0;
      continue;
    }
    if (code < first_code || row >= cell_height) throw Failure{where + "row outside a glyph block"};
    if (line.size() != cell_width) throw Failure{where + "a row must have 8 cells"};
    for (int x = 0; x < cell_width; ++x) {
      if (line[x] != '#' && line[x] != '.') throw Failure{where + "cells are '#' or '.'"};
      if (line[x] == '#' && code == first_code) throw Failure{where + "the space must be blank"};
      pixels[std::size_t(row) * width + (code - first_code) * cell_width + x] = line[x] == '#';
    }
    ++row;
  }
  if (code != last_code || row != cell_height)
    throw Failure{"the source must end with the complete block of code " +
                  std::to_string(last_code)};
  return pixels;
}

void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

std::vector<std::uint8_t> write_bmp(const std::vector<std::uint8_t>& pixels) {
  constexpr std::uint32_t palette_bytes = 256 * 4;
  constexpr std::uint32_t offset = 14 + 40 + palette_bytes;  // 1,078
  constexpr std::uint32_t image_size = std::uint32_t(width) * height;  // rows already 4-aligned
  static_assert(width % 4 == 0);
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  put(out, offset + image_size, 4);  // 13,110
  put(out, 0, 4);                    // reserved
  put(out, offset, 4);
  put(out, 40, 4);
  put(out, width, 4);
  put(out, height, 4);  // positive: bottom row first
  put(out, 1, 2);       // planes
  put(out, 8, 2);       // bits per pixel
  put(out, 0, 4);       // no compression
  put(out, image_size, 4);
  put(out, resolution, 4);
  put(out, resolution, 4);
  put(out, 256, 4);  // colours used
  put(out, 256, 4);  // important colours
  for (int i = 0; i < 256; ++i) {
    const std::array<std::uint8_t, 3> c =
        i == 0 ? background_rgb : i == 1 ? ink_rgb : std::array<std::uint8_t, 3>{0, 0, 0};
    out.insert(out.end(), {c[2], c[1], c[0], 0});  // blue, green, red, unused
  }
  for (int y = height - 1; y >= 0; --y)
    out.insert(out.end(), pixels.begin() + std::ptrdiff_t(y) * width,
               pixels.begin() + std::ptrdiff_t(y + 1) * width);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_font GLYPHS.txt FONT.bmp\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "make_font: cannot read " << argv[1] << "\n";
    return 1;
  }
  try {
    const std::vector<std::uint8_t> bmp = write_bmp(read_glyphs(in));
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    if (!out) {
      std::cerr << "make_font: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const Failure& failure) {
    std::cerr << "make_font: " << argv[1] << ": " << failure.message << "\n";
    return 1;
  }
  return 0;
}
