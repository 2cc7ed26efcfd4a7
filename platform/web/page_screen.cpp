// The page's screen: each presented picture becomes opaque RGBA bytes (the canvas wants alpha)
// handed to the page's canvas, and the full-screen requests go to the browser once per change.
// Main thread only.
#include "platform/web/page_screen.h"

#include <vector>

#include "platform/web/page_imports.h"

namespace platform::web {
namespace {

constexpr std::uint32_t opaque = 0xFF000000u;  // alpha, the fourth byte in memory

int width = 0, height = 0;
std::vector<std::uint32_t> rgba;  // bytes red, green, blue, alpha: red in the low byte
bool full_screen_asked = false;

}  // namespace

void open_screen(int screen_width, int screen_height) {
  width = screen_width;
  height = screen_height;
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void present_screen(const std::uint32_t* pixels, PixelOrder order) {
  for (std::size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = convert_pixel(pixels[i], order, PixelOrder::red_low) | opaque;
  web_screen_present(reinterpret_cast<const std::uint8_t*>(rgba.data()), width, height);
}

void show_full_screen(bool full_screen) {
  if (full_screen == full_screen_asked) return;
  full_screen_asked = full_screen;
  web_screen_fullscreen(full_screen ? 1 : 0);
}

void release_screen() {
  full_screen_asked = false;
  web_screen_release();
}

}  // namespace platform::web
