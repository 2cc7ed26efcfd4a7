// Writing the finished logo as an 8-bit RGB, non-interlaced PNG with a "Software" text chunk.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// rgb holds width * height * 3 bytes, rows from the top. False when the file cannot be written.
bool write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb);
