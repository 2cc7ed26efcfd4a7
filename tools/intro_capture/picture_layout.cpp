// Movie sizes and the picture's place in them (see picture_layout.h).
#include "tools/intro_capture/picture_layout.h"

#include <algorithm>
#include <charconv>

#include "canvas/canvas.h"

namespace capture {

namespace {

bool read_side(const char* first, const char* last, int& value) {
  if (first == last) return false;
  const auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last;
}

}  // namespace

bool parse_movie_size(const std::string& text, int& width, int& height, std::string& error) {
  const auto x = text.find('x');
  const char* begin = text.data();
  if (x == std::string::npos || !read_side(begin, begin + x, width) ||
      !read_side(begin + x + 1, begin + text.size(), height)) {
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
