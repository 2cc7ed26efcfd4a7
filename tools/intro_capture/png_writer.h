// Writing a 32-bit back buffer as an 8-bit RGB PNG file.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pixels.h"

namespace capture {

// `pixels` in `order`. False, with a one-line reason, when the file cannot be written.
bool write_png(const std::string& path, const std::uint32_t* pixels, platform::PixelOrder order,
               int width, int height, std::string& error);

}  // namespace capture
