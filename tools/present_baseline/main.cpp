// present_baseline: opens the intro's window and screen and presents one unchanging 640x480
// frame once per display refresh, servicing the window's messages, until Escape. Nothing else
// runs: it is the floor against which the intro's CPU use and time to first frame are measured.
#include <cstdint>
#include <vector>

#include "platform/input.h"
#include "platform/process.h"
#include "platform/window.h"

int main() {
  constexpr int width = 640, height = 480;
  std::vector<std::uint32_t> frame(width * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      frame[y * width + x] = static_cast<std::uint32_t>((x & 255) | ((y & 255) << 8));
  platform::init_keyboard();
  platform::open_window(width, height);
  platform::open_windowed_screen(width, height);
  platform::init_mouse();
  while (true) {
    platform::examine_mouse();
    platform::present_frame(frame.data());
    if (platform::escape_state() != 0) break;
  }
  platform::release_window();
  platform::end_process(0);
}
