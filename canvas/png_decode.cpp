// PNG reading from memory through libpng. Every colour type and bit depth becomes 8-bit RGB
// (alpha is dropped: transparency comes from key colours); colours are used as stored, with no
// gamma handling. libpng's errors come back here by longjmp and turn into a refusal.
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>

#include "canvas/internal.h"

namespace canvas {
namespace {

// Upper bound for one ancillary chunk held in memory (text, profiles), against decompression bombs.
constexpr png_alloc_size_t max_chunk_bytes = 1u << 20;

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

void read_bytes(png_structp png, png_bytep into, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->position) png_error(png, "cut short");
  for (png_size_t i = 0; i < count; ++i) into[i] = reader->data[reader->position + i];
  reader->position += count;
}

void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

// Everything between setjmp and a possible longjmp lives in `out` or in trivially destructible
// locals, so the jump skips no destructor.
bool read_png(png_structp png, png_infop info, MemoryReader& reader, Image& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &reader, read_bytes);
  png_set_user_limits(png, max_picture_side, max_picture_side);
  png_set_chunk_malloc_max(png, max_chunk_bytes);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > png_uint_32(max_picture_side) ||
      height > png_uint_32(max_picture_side))
    return false;

  png_set_expand(png);  // palette to RGB, low-depth grey to 8 bits
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 3 ||
      png_get_rowbytes(png, info) != std::size_t(width) * 3)
    return false;

  out.width = int(width);
  out.height = int(height);
  const std::size_t rowbytes = std::size_t(width) * 3;
  if (passes == 1) {
    // Row by row through a buffer on the stack, each row widened as it comes: the picture's own
    // memory, fresh from the system, is written once and never cleared first.
    png_byte row[std::size_t{max_picture_side} * 3];
    out.pixels.clear();
    out.pixels.reserve(std::size_t(width) * height);
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, row, nullptr);
      for (std::size_t x = 0; x < rowbytes; x += 3)
        out.pixels.push_back(rgb(row[x], row[x + 1], row[x + 2]));
    }
    png_read_end(png, nullptr);
    return true;
  }
  // Interlaced: the passes fill the rows in turn, so the RGB rows are read into the tail of the
  // pixel buffer and widened in place afterwards.
  out.pixels.assign(std::size_t(width) * height, 0);
  auto* bytes = reinterpret_cast<png_bytep>(out.pixels.data());
  const std::size_t tail = out.pixels.size() * 4 - rowbytes * height;
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, bytes + tail + rowbytes * y, nullptr);
  png_read_end(png, nullptr);

  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const png_bytep p = bytes + tail + i * 3;  // always at or past pixel i's own four bytes
    out.pixels[i] = rgb(p[0], p[1], p[2]);
  }
  return true;
}

}  // namespace

bool decode_png(std::span<const std::uint8_t> file, Image& out) {
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  MemoryReader reader{file.data(), file.size(), 0};
  const bool ok = read_png(png, info, reader, out);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace canvas
