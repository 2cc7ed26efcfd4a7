// BMP reading from memory: uncompressed 8-bit paletted, 24-bit and 32-bit pictures, stored bottom
// row first (positive height) or top row first (negative height). Every header field is checked
// against the buffer before a pixel is read; anything else is refused.
#include <cstddef>
#include <cstdint>

#include "canvas/internal.h"

namespace canvas {
namespace {

constexpr std::size_t file_header_size = 14;
constexpr std::uint32_t min_info_size = 40;  // the 40-byte information header and its extensions
constexpr std::uint32_t max_info_size = 124;

std::uint32_t u16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

}  // namespace

bool decode_bmp(std::span<const std::uint8_t> file, Image& out) {
  const std::size_t size = file.size();
  const std::uint8_t* b = file.data();
  if (size < file_header_size + min_info_size || b[0] != 'B' || b[1] != 'M') return false;

  // A stated file size larger than the buffer means the picture was cut short. Zero is allowed:
  // some writers leave it unset.
  const std::uint32_t file_size = u32(b + 2);
  if (file_size > size) return false;
  const std::uint32_t pixel_offset = u32(b + 10);
  const std::uint32_t info_size = u32(b + 14);
  if (info_size < min_info_size || info_size > max_info_size) return false;
  if (file_header_size + info_size > size) return false;

  const std::int32_t width = std::int32_t(u32(b + 18));
  const std::int32_t raw_height = std::int32_t(u32(b + 22));
  const std::uint32_t planes = u16(b + 26);
  const std::uint32_t bits = u16(b + 28);
  const std::uint32_t compression = u32(b + 30);
  std::uint32_t colours_used = u32(b + 46);

  if (planes != 1 || compression != 0) return false;
  if (bits != 8 && bits != 24 && bits != 32) return false;
  if (width <= 0 || width > max_picture_side) return false;
  if (raw_height == 0 || raw_height < -max_picture_side || raw_height > max_picture_side)
    return false;
  const bool bottom_up = raw_height > 0;
  const int height = bottom_up ? raw_height : -raw_height;

  // The palette follows the information header: 4 bytes per entry (blue, green, red, unused).
  std::uint32_t palette[256] = {};
  const std::size_t palette_at = file_header_size + info_size;
  if (bits == 8) {
    if (colours_used == 0) colours_used = 256;
    if (colours_used > 256) return false;
    if (palette_at + std::size_t(colours_used) * 4 > size) return false;
    if (pixel_offset < palette_at + std::size_t(colours_used) * 4) return false;
    for (std::uint32_t i = 0; i < colours_used; ++i) {
      const std::uint8_t* e = b + palette_at + i * 4;
      palette[i] = rgb(e[2], e[1], e[0]);  // indices past the palette's end read as black
    }
  } else if (pixel_offset < palette_at) {
    return false;
  }

  // Rows are padded to a multiple of 4 bytes.
  const std::size_t stride = (std::size_t(width) * bits / 8 + 3) / 4 * 4;
  if (std::size_t(pixel_offset) > size || stride * std::size_t(height) > size - pixel_offset)
    return false;

  out.width = width;
  out.height = height;
  out.pixels.assign(std::size_t(width) * height, 0);
  const std::size_t bytes_per_pixel = bits / 8;
  for (int y = 0; y < height; ++y) {
    const int stored_row = bottom_up ? height - 1 - y : y;
    const std::uint8_t* row = b + pixel_offset + stride * std::size_t(stored_row);
    std::uint32_t* dst = out.pixels.data() + std::size_t(y) * width;
    if (bits == 8) {
      for (int x = 0; x < width; ++x) dst[x] = palette[row[x]];
    } else {
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = row + x * bytes_per_pixel;
        dst[x] = rgb(p[2], p[1], p[0]);
      }
    }
  }
  return true;
}

}  // namespace canvas
