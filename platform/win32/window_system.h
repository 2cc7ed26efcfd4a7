// Internal to the Windows host: the one window, its back buffer and the frame pacing, shared by
// the window, screen and input files. Nothing outside platform/win32 includes this. Main thread
// only.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/key_presses.h"

namespace platform::win32 {

constexpr int default_refresh_hz = 60;  // used where the display reports no rate

// One key as the window's messages report it: the presses since the last examination, and whether
// the last press has not been released yet. Both come from the same messages, so an examination
// never sees a press in the key's state before it is counted.
struct KeyMessages {
  KeyPresses presses;
  bool held = false;
};

struct WindowSystem {
  HWND window = nullptr;
  int normal_x = 0, normal_y = 0;           // the centred place of the normal window
  int normal_width = 0, normal_height = 0;  // 640x480, or less on a smaller screen
  bool maximised = false;                   // the state last asked of ShowWindow

  std::vector<std::uint32_t> buffer;  // the back buffer, 0x00RRGGBB as a 32-bit DIB holds it
  int buffer_width = 0, buffer_height = 0;
  BITMAPINFO bitmap{};

  LARGE_INTEGER ticks_per_second{};
  std::int64_t period_ticks = 0;  // one display refresh in performance-counter ticks
  std::int64_t deadline = 0;

  bool button_pressed_since[4] = {};  // from the window's messages: 1 left, 2 right, 3 middle
  KeyMessages space, escape;  // from the window's key messages
};

WindowSystem& window_system();

// Dispatches every message waiting for the window (button and key presses are recorded on the
// way).
void service_messages();

}  // namespace platform::win32
