// present_baseline: opens the intro's window and screen and presents one unchanging 640x480
// frame once per display refresh, servicing the window's messages, until Escape. Nothing else
// runs: it is the floor against which the intro's CPU use and time to first frame are measured.
// It asks for its window state every frame as the intro does: normal, or with --maximised the
// maximised window the intro shows after Space.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/input.h"
#include "platform/process.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  const platform::WindowShow show = argc > 1 && std::strcmp(argv[1], "--maximised") == 0
                                        ? platform::WindowShow::maximised
                                        : platform::WindowShow::normal;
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
    platform::show_window(show);
    platform::present_frame(frame.data());
    if (platform::escape_state() != 0) break;
  }
  platform::release_window();
  platform::end_process(0);
}
