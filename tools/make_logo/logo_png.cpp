// PNG writing for make_logo through libpng: IHDR, one tEXt "Software", IDAT, IEND. No colour
// chunks (gamma, profiles), so readers use the colours as stored.
#include "logo_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

// Kept out of the function that calls setjmp, so the jump skips no destructor.
bool write_rows(FILE* file, int width, int height, const std::uint8_t* rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_compression_buffer_size(png, 1 << 20);  // the whole picture in one IDAT chunk
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  char key[] = "Software";
  char text[] = "make_logo";
  png_text chunk{};
  chunk.compression = PNG_TEXT_COMPRESSION_NONE;
  chunk.key = key;
  chunk.text = text;
  png_set_text(png, info, &chunk, 1);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb + std::size_t(y) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb) {
  if (rgb.size() != std::size_t(width) * height * 3) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = write_rows(file, width, height, rgb.data());
  return std::fclose(file) == 0 && written;
}
