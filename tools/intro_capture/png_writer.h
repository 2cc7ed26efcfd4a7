// Writing a 32-bit back buffer (0x00BBGGRR, red in the low byte) as an 8-bit RGB PNG file.
#pragma once
#include <cstdint>
#include <string>

namespace capture {

// False, with a one-line reason, when the file cannot be written.
bool write_png(const std::string& path, const std::uint32_t* pixels, int width, int height,
               std::string& error);

}  // namespace capture
