// The intro's screen in the page: each presented back buffer becomes opaque RGBA bytes (the
// canvas wants alpha, the back buffer's fourth byte is 0) handed to the page's canvas, and the
// full-screen requests go to the browser once per change. Main thread only.
#include "platform/web/page_screen.h"

#include <array>

#include "canvas/canvas.h"
#include "platform/web/page_imports.h"

namespace platform::web {
namespace {

constexpr std::size_t pixel_count = std::size_t{canvas::screen_width} * canvas::screen_height;
constexpr std::uint32_t opaque = 0xFF000000u;  // alpha, the fourth byte in memory

std::array<std::uint32_t, pixel_count> rgba;
bool full_screen_asked = false;

}  // namespace

void present_screen(const std::uint32_t* pixels) {
  for (std::size_t i = 0; i < pixel_count; ++i) rgba[i] = pixels[i] | opaque;
  web_screen_present(reinterpret_cast<const std::uint8_t*>(rgba.data()), canvas::screen_width,
                     canvas::screen_height);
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
