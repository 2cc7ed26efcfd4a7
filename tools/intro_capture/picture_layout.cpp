// Movie sizes and the picture's place in them (see picture_layout.h).
#include "tools/intro_capture/picture_layout.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#include "canvas/canvas.h"
#include "tools/options/decimal.h"

namespace capture {

namespace {

// Decimal digits only, as every whole number on the command line (tools/options).
bool read_side(std::string_view text, int& value) {
  const std::optional<std::uint64_t> v = tool_options::parse_decimal(text);
  if (!v) return false;
  value = static_cast<int>(std::min<std::uint64_t>(*v, INT_MAX));  // too large: refused below
  return true;
}

}  // namespace

bool parse_movie_size(const std::string& text, int& width, int& height, std::string& error) {
  const auto x = text.find('x');
  if (x == std::string::npos || !read_side(std::string_view(text).substr(0, x), width) ||
      !read_side(std::string_view(text).substr(x + 1), height)) {
    error = "--size takes WxH, such as 1920x1080";
    return false;
  }
  if (width < min_movie_width || height < min_movie_height || width > max_movie_width ||
      height > max_movie_height) {
    error = "--size " + text + " is outside 640x480 to 7680x4320";
    return false;
  }
  if (width % 2 != 0 || height % 2 != 0) {
    error = "--size " + text + " has an odd side; movie sides are even";
    return false;
  }
  return true;
}

PictureLayout layout_picture(int width, int height, Scaling scaling) {
  constexpr int sw = canvas::screen_width, sh = canvas::screen_height;
  PictureLayout l;
  l.width = width;
  l.height = height;
  if (scaling == Scaling::whole_factor) {
    const int factor = std::max(1, std::min(width / sw, height / sh));
    l.picture_width = sw * factor;
    l.picture_height = sh * factor;
  } else if (width * sh >= height * sw) {  // as wide as 4:3 or wider: the height is filled
    l.picture_height = height;
    l.picture_width = height * sw / sh;
  } else {
    l.picture_width = width;
    l.picture_height = width * sh / sw;
  }
  // Even offsets: the 2x2 colour samples of yuv420p then cover whole squares of a scaled pixel.
  l.picture_x = (width - l.picture_width) / 2 & ~1;
  l.picture_y = (height - l.picture_height) / 2 & ~1;
  return l;
}

}  // namespace capture
