// The back buffer and pixel drawing: where the screen lies, clearing, drawing targets and plot.
#include "canvas/canvas.h"
#include "canvas/internal.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace canvas {

// Large blocks from calloc come straight from the system, zero and untouched.
Canvas::Canvas()
    : own_screen(static_cast<std::uint32_t*>(std::calloc(screen_pixels, sizeof(std::uint32_t)))) {
  if (own_screen == nullptr) throw std::bad_alloc();
  screen = {own_screen.get(), screen_pixels};
}

// The constructor gets this block from calloc, so it must go back through free, not delete[].
void Canvas::Free::operator()(std::uint32_t* memory) const { std::free(memory); }

void lend_screen(Canvas& canvas, std::uint32_t* memory, PixelOrder order, bool kept) {
  std::uint32_t* const next = memory != nullptr ? memory : canvas.own_screen.get();
  // Worked out while screen and order still hold the previous values, which are overwritten below.
  // Switching from lent memory back to the canvas's own gives false, because the last drawing went
  // elsewhere.
  canvas.screen_kept = next == canvas.screen.data() && order == canvas.order &&
                       (memory == nullptr || kept);
  if (order != canvas.order) {
    for (auto& [number, sprite] : canvas.sprites) {
      // canvas.order must still be the old order here, so it is updated only after the loop.
      // Pixels and key change alike, which keeps the opaque bits and runs valid without deriving
      // them again.
      for (std::uint32_t& p : sprite.pixels) p = platform::convert_pixel(p, canvas.order, order);
      sprite.key = platform::convert_pixel(sprite.key, canvas.order, order);  // same transparency
    }
    canvas.order = order;
  }
  canvas.screen = {next, screen_pixels};
}

void clear_screen(Canvas& canvas, Colour colour) {
  std::fill(canvas.screen.begin(), canvas.screen.end(), pixel(canvas.order, colour));
}

DrawTarget screen_output(Canvas&) { return {TargetKind::screen, -1}; }

DrawTarget sprite_output(Canvas& canvas, int sprite) {
  // The empty target has kind none, which begin_drawing answers with 0.
  if (!canvas.sprites.contains(sprite)) return {};
  return {TargetKind::sprite, sprite};
}

int begin_drawing(Canvas& canvas, DrawTarget target) {
  if (target.kind == TargetKind::none) return 0;
  // The sprite may have been erased since the target was made; a refusal leaves the current target
  // unchanged.
  if (target.kind == TargetKind::sprite && !canvas.sprites.contains(target.sprite)) return 0;
  canvas.current = target;
  return 1;
}

// A sprite target gets its transparency re-derived from its pixels and its current key.
void end_drawing(Canvas& canvas) {
  if (canvas.current.kind == TargetKind::sprite) {
    auto found = canvas.sprites.find(canvas.current.sprite);
    // plot and draw_image change only pixels, so until this runs display_sprite still goes by the
    // old opaque bits and runs.
    if (found != canvas.sprites.end()) derive_transparency(found->second);
  }
  canvas.current = {};
}

void plot(Canvas& canvas, int x, int y, Colour colour) {
  if (canvas.current.kind == TargetKind::screen) {
    if (x < 0 || y < 0 || x >= screen_width || y >= screen_height) return;
    // Rows follow each other without gaps: (3, 2) is element 2 * 640 + 3 = 1283.
    canvas.screen[y * screen_width + x] = pixel(canvas.order, colour);
  } else if (canvas.current.kind == TargetKind::sprite) {
    auto found = canvas.sprites.find(canvas.current.sprite);
    if (found == canvas.sprites.end()) return;
    Sprite& s = found->second;
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
    s.pixels[y * s.width + x] = pixel(canvas.order, colour);
  }
}

}  // namespace canvas
