// 8-bit RGB PNG output through libpng, rows converted from the packed back buffer.
#include "png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace capture {

bool write_png(const std::string& path, const std::uint32_t* pixels, int width, int height,
               std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  bool ok = png != nullptr && info != nullptr;
  if (ok && setjmp(png_jmpbuf(png)) != 0) ok = false;  // libpng reports errors by longjmp
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* in = pixels + static_cast<std::size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        row[x * 3 + 0] = static_cast<png_byte>(in[x] & 0xFF);
        row[x * 3 + 1] = static_cast<png_byte>((in[x] >> 8) & 0xFF);
        row[x * 3 + 2] = static_cast<png_byte>((in[x] >> 16) & 0xFF);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
  if (std::fclose(file) != 0) ok = false;
  if (!ok) error = path + ": cannot write the PNG file";
  return ok;
}

}  // namespace capture
