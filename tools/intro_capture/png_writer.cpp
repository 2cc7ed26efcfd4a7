// The back buffer's packed pixels as the 8-bit RGB samples of the tools' PNG writer.
#include "png_writer.h"

#include <cstddef>
#include <vector>

#include "tools/png_file/png_file.h"

namespace capture {

bool write_png(const std::string& path, const std::uint32_t* pixels, int width, int height,
               std::string& error) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> rgb(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    rgb[i * 3 + 0] = static_cast<std::uint8_t>(pixels[i] & 0xFF);
    rgb[i * 3 + 1] = static_cast<std::uint8_t>((pixels[i] >> 8) & 0xFF);
    rgb[i * 3 + 2] = static_cast<std::uint8_t>((pixels[i] >> 16) & 0xFF);
  }
  return png_file::write_rgb(path, width, height, rgb, {}, error);
}

}  // namespace capture
