// Nearest-pixel scaling of the back buffer into a movie frame (see frame_scaler.h). Movie rows
// that show the same source row as the row above are copied from it.
#include "tools/intro_capture/frame_scaler.h"

#include <cstring>

#include "canvas/canvas.h"

namespace capture {

namespace {

// The source index for each of `count` places spread over `source_count`: place i samples the
// source at its centre, (i + 1/2) x source_count / count, rounded down.
std::vector<int> nearest_sources(int count, int source_count) {
  std::vector<int> map(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    map[i] = static_cast<int>((2LL * i + 1) * source_count / (2LL * count));
  return map;
}

}  // namespace

FrameScaler::FrameScaler(const PictureLayout& layout)
    : layout_(layout),
      source_column_(nearest_sources(layout.picture_width, canvas::screen_width)),
      source_row_(nearest_sources(layout.picture_height, canvas::screen_height)),
      row_(canvas::screen_width) {}

void FrameScaler::scale(const std::uint32_t* back_buffer, platform::PixelOrder order,
                        std::uint8_t* out, std::size_t stride) {
  const PictureLayout& l = layout_;
  const std::size_t row_bytes = static_cast<std::size_t>(l.width) * 4;
  const std::size_t left_bytes = static_cast<std::size_t>(l.picture_x) * 4;
  const std::size_t right_bytes = row_bytes - left_bytes - std::size_t(l.picture_width) * 4;
  for (int y = 0; y < l.height; ++y) {
    std::uint8_t* line = out + static_cast<std::size_t>(y) * stride;
    const int py = y - l.picture_y;
    if (py < 0 || py >= l.picture_height) {
      std::memset(line, 0, row_bytes);
      continue;
    }
    if (py > 0 && source_row_[py] == source_row_[py - 1]) {
      std::memcpy(line, line - stride, row_bytes);
      continue;
    }
    const std::uint32_t* source =
        back_buffer + static_cast<std::size_t>(source_row_[py]) * canvas::screen_width;
    platform::convert_pixels(source, order, row_.data(), movie_order, row_.size());
    std::memset(line, 0, left_bytes);
    auto* picture = reinterpret_cast<std::uint32_t*>(line + left_bytes);
    for (int x = 0; x < l.picture_width; ++x) picture[x] = row_[source_column_[x]];
    std::memset(line + row_bytes - right_bytes, 0, right_bytes);
  }
}

}  // namespace capture
