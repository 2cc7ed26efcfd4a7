// The browser's host's screen: the page's canvas, drawn 1:1 from each presented picture turned
// into opaque RGBA bytes (the canvas wants alpha), and the browser's full screen for the maximised
// state, asked for once per change (the browser may refuse: full screen needs a recent gesture,
// and the page then stays as it is). The browser paces the frames: the page runs one frame per
// display refresh. Main thread only.
#include "platform/web/page_screen.h"

#include <vector>

#include "platform/web/page_imports.h"
#include "platform/web/web_host.h"

namespace platform {
namespace {

constexpr std::uint32_t opaque = 0xFF000000u;  // alpha, the fourth byte in memory

int width = 0, height = 0;
std::vector<std::uint32_t> rgba;  // bytes red, green, blue, alpha: red in the low byte
bool full_screen_asked = false;

}  // namespace

void WebHost::open_windowed_screen(int screen_width, int screen_height) {
  width = screen_width;
  height = screen_height;
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void WebHost::present_frame(const std::uint32_t* pixels, PixelOrder order) {
  for (std::size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = convert_pixel(pixels[i], order, PixelOrder::red_low) | opaque;
  web_screen_present(reinterpret_cast<const std::uint8_t*>(rgba.data()), width, height);
}

void WebHost::show_window(WindowState state) {
  const bool full_screen = state == WindowState::maximised;
  if (full_screen == full_screen_asked) return;
  full_screen_asked = full_screen;
  web_screen_fullscreen(full_screen ? 1 : 0);
}

void web::release_screen() {
  full_screen_asked = false;
  web_screen_release();
}

}  // namespace platform
