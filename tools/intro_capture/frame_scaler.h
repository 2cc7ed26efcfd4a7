// Scales the 640x480 back buffer into a whole movie frame as the layout places it: every movie
// pixel takes the colour of the source pixel nearest to it (with a whole factor each source pixel
// becomes a square of equal pixels), black around the picture. Integer arithmetic; main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pixels.h"
#include "tools/intro_capture/picture_layout.h"

namespace capture {

// The movie's 32-bit pixels: bytes blue, green, red, 0 in memory, red in the third byte.
constexpr platform::PixelOrder movie_order = platform::PixelOrder::red_high;

class FrameScaler {
 public:
  explicit FrameScaler(const PictureLayout& layout);

  // Writes every pixel of the movie frame at `out`, whose rows start `stride` bytes apart, from a
  // back buffer in `order`.
  void scale(const std::uint32_t* back_buffer, platform::PixelOrder order, std::uint8_t* out,
             std::size_t stride);

 private:
  PictureLayout layout_;
  std::vector<int> source_column_;  // per picture column
  std::vector<int> source_row_;     // per picture row
  std::vector<std::uint32_t> row_;  // one source row in movie pixels
};

}  // namespace capture
