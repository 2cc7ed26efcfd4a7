// Scales the 640x480 back buffer into a whole movie frame as the layout places it: every movie
// pixel takes the colour of the source pixel nearest to it (with a whole factor each source pixel
// becomes a square of equal pixels), black around the picture. Integer arithmetic; main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/intro_capture/picture_layout.h"

namespace capture {

// A back buffer pixel (0x00BBGGRR, red in the low byte) as the movie's 32-bit pixel, whose bytes
// in memory are blue, green, red, 0.
constexpr std::uint32_t movie_pixel(std::uint32_t back_buffer_pixel) {
  return ((back_buffer_pixel >> 16) & 0xFFu) | (back_buffer_pixel & 0xFF00u) |
         ((back_buffer_pixel & 0xFFu) << 16);
}

class FrameScaler {
 public:
  explicit FrameScaler(const PictureLayout& layout);

  // Writes every pixel of the movie frame at `out`, whose rows start `stride` bytes apart.
  void scale(const std::uint32_t* back_buffer, std::uint8_t* out, std::size_t stride);

 private:
  PictureLayout layout_;
  std::vector<int> source_column_;  // per picture column
  std::vector<int> source_row_;     // per picture row
  std::vector<std::uint32_t> row_;  // one source row in movie pixels
};

}  // namespace capture
