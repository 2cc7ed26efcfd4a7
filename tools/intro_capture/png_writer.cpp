// The back buffer's pixels as the 8-bit RGB samples of the tools' PNG writer.
#include "png_writer.h"

#include <cstddef>
#include <vector>

#include "tools/png_file/png_file.h"

namespace capture {

bool write_png(const std::string& path, const std::uint32_t* pixels, platform::PixelOrder order,
               int width, int height, std::string& error) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> rgb(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    // Red in the low byte: bytes red, green, blue from the bottom up.
    const std::uint32_t p =
        platform::convert_pixel(pixels[i], order, platform::PixelOrder::red_low);
    rgb[i * 3 + 0] = static_cast<std::uint8_t>(p & 0xFF);
    rgb[i * 3 + 1] = static_cast<std::uint8_t>((p >> 8) & 0xFF);
    rgb[i * 3 + 2] = static_cast<std::uint8_t>((p >> 16) & 0xFF);
  }
  return png_file::write_rgb(path, width, height, rgb, {}, error);
}

}  // namespace capture
