// Small picture files made in memory for the decoder and sprite tests: BMP written field by field
// (so a test can spoil any one field) and PNG written through libpng.
#pragma once
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "canvas/canvas.h"

namespace test_pictures {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// Field offsets of the 14-byte file header and the 40-byte information header.
enum BmpField : std::size_t {
  bmp_file_size = 2, bmp_pixel_offset = 10, bmp_info_size = 14, bmp_width = 18, bmp_height = 22,
  bmp_planes = 26, bmp_bits = 28, bmp_compression = 30, bmp_colours_used = 46,
};

// A BMP of packed colours `pixels` (rows from the top). bits 8 stores pixel i's colour through a
// palette built from the distinct colours (at most 256); 24 and 32 store them directly.
inline Bytes make_bmp(int width, int height, const std::vector<canvas::Colour>& pixels,
                      int bits = 8, bool top_down = false) {
  std::vector<canvas::Colour> palette;
  if (bits == 8)
    for (auto c : pixels)
      if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
  const std::size_t stride = (std::size_t(width) * bits / 8 + 3) / 4 * 4;
  const std::size_t palette_bytes = bits == 8 ? 256 * 4 : 0;
  const std::size_t offset = 14 + 40 + palette_bytes;
  Bytes b(offset + stride * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, bmp_file_size, std::uint32_t(b.size()));
  put32(b, bmp_pixel_offset, std::uint32_t(offset));
  put32(b, bmp_info_size, 40);
  put32(b, bmp_width, std::uint32_t(width));
  put32(b, bmp_height, std::uint32_t(top_down ? -height : height));
  put16(b, bmp_planes, 1);
  put16(b, bmp_bits, std::uint32_t(bits));
  put32(b, 34, std::uint32_t(stride * height));
  put32(b, bmp_colours_used, bits == 8 ? 256 : 0);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    b[54 + 4 * i] = std::uint8_t(palette[i] >> 16);
    b[54 + 4 * i + 1] = std::uint8_t(palette[i] >> 8);
    b[54 + 4 * i + 2] = std::uint8_t(palette[i]);
  }
  for (int y = 0; y < height; ++y) {
    const int stored = top_down ? y : height - 1 - y;
    std::uint8_t* row = b.data() + offset + stride * stored;
    for (int x = 0; x < width; ++x) {
      const canvas::Colour c = pixels[std::size_t(y) * width + x];
      if (bits == 8) {
        row[x] = std::uint8_t(std::find(palette.begin(), palette.end(), c) - palette.begin());
      } else {
        std::uint8_t* p = row + x * (bits / 8);
        p[0] = std::uint8_t(c >> 16);
        p[1] = std::uint8_t(c >> 8);
        p[2] = std::uint8_t(c);
      }
    }
  }
  return b;
}

// A PNG of packed colours in one of libpng's simplified formats (PNG_FORMAT_RGB, _RGBA, _GRAY,
// ...). Alpha, where the format has it, is written as 128.
inline Bytes make_png(int width, int height, const std::vector<canvas::Colour>& pixels,
                      png_uint_32 format = PNG_FORMAT_RGB) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = format;
  const int channels = PNG_IMAGE_SAMPLE_CHANNELS(image.format);
  std::vector<std::uint8_t> samples;
  for (auto c : pixels) {
    const std::uint8_t r = std::uint8_t(c), g = std::uint8_t(c >> 8), bl = std::uint8_t(c >> 16);
    if (channels >= 3) {
      samples.insert(samples.end(), {r, g, bl});
    } else {
      samples.push_back(r);
    }
    if (channels == 2 || channels == 4) samples.push_back(128);
  }
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// A paletted PNG: each pixel an index into `palette` (packed colours).
inline Bytes make_palette_png(int width, int height, const std::vector<std::uint8_t>& indices,
                              const std::vector<canvas::Colour>& palette) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = png_uint_32(palette.size());
  std::vector<std::uint8_t> map;
  for (auto c : palette)
    map.insert(map.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)});
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), 0, map.data());
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), 0, map.data());
  out.resize(size);
  return out;
}

// A PNG written chunk by chunk through libpng's low-level writer, for the layouts the simplified
// writer cannot make: `rows` holds each row's packed samples as stored (16-bit big-endian, low
// depths packed from the high bit). `palette` and `transparency` are written when not empty.
inline Bytes make_raw_png(int width, int height, int colour_type, int bit_depth, bool interlaced,
                          const std::vector<Bytes>& rows, const std::vector<canvas::Colour>& palette = {},
                          const Bytes& transparency = {}) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bit_depth, colour_type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  for (auto c : palette)
    entries.push_back({png_byte(c), png_byte(c >> 8), png_byte(c >> 16)});
  if (!entries.empty()) png_set_PLTE(png, info, entries.data(), int(entries.size()));
  if (!transparency.empty())
    png_set_tRNS(png, info, transparency.data(), int(transparency.size()), nullptr);
  std::vector<png_bytep> pointers;
  for (const Bytes& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace test_pictures
