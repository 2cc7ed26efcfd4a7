// Numbered images: decoding a picture into an image and copying an image, unscaled and cut to
// the target, into the screen or a sprite between begin_drawing and end_drawing.
#include <algorithm>

#include "canvas/internal.h"

namespace canvas {

bool decode_picture(std::span<const std::uint8_t> file, Image& out) {
  if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return decode_bmp(file, out);
  return decode_png(file, out);
}

bool decode_image(Canvas& canvas, int image, std::span<const std::uint8_t> file) {
  Image decoded;
  if (!decode_picture(file, decoded)) {
    canvas.images.erase(image);
    return false;
  }
  canvas.images[image] = std::move(decoded);
  return true;
}

void draw_image(Canvas& canvas, int image, int x, int y) {
  auto found = canvas.images.find(image);
  if (found == canvas.images.end()) return;
  const Image& source = found->second;

  std::uint32_t* target = nullptr;
  int target_width = 0, target_height = 0;
  if (canvas.current.kind == TargetKind::screen) {
    target = canvas.screen.data();
    target_width = screen_width;
    target_height = screen_height;
  } else if (canvas.current.kind == TargetKind::sprite) {
    auto sprite = canvas.sprites.find(canvas.current.sprite);
    if (sprite == canvas.sprites.end()) return;
    target = sprite->second.pixels.data();
    target_width = sprite->second.width;
    target_height = sprite->second.height;
  } else {
    return;
  }

  // The part of the image that lands inside the target, in 64-bit so far positions cannot wrap.
  const long long left = std::max<long long>(0, x), top = std::max<long long>(0, y);
  const long long right = std::min<long long>(target_width, 0LL + x + source.width);
  const long long bottom = std::min<long long>(target_height, 0LL + y + source.height);
  for (long long row = top; row < bottom; ++row) {
    const std::uint32_t* from = source.pixels.data() + (row - y) * source.width + (left - x);
    std::uint32_t* to = target + row * target_width + left;
    for (long long col = left; col < right; ++col) *to++ = pixel(canvas.order, *from++);
  }
}

}  // namespace canvas
