// present_baseline: opens the intro's window and screen on the desktop host and presents one
// unchanging 640x480 frame once per display refresh, servicing the window's messages, until
// Escape. Nothing else runs: it is the floor against which the intro's CPU use and time to first
// frame are measured. It asks for its window state every frame as the intro does: normal, or with
// --maximised the maximised window the intro shows after Space.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/desktop/desktop_host.h"

int main(int argc, char** argv) {
  const platform::WindowState state = argc > 1 && std::strcmp(argv[1], "--maximised") == 0
                                          ? platform::WindowState::maximised
                                          : platform::WindowState::normal;
  constexpr int width = 640, height = 480;
  std::vector<std::uint32_t> frame(width * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      frame[y * width + x] = static_cast<std::uint32_t>((x & 255) | ((y & 255) << 8));
  platform::DesktopHost host("present_baseline");
  host.init_keyboard();
  host.open_window(width, height);
  host.open_windowed_screen(width, height);
  host.init_mouse();
  while (true) {
    host.examine_mouse();
    host.show_window(state);
    host.present_frame(frame.data(), platform::PixelOrder::red_low);
    if (host.escape_state()) break;
  }
  host.release_all();
  host.end_process(0);
}
