// What the intro needs from the system it runs on: window, screen presentation, keyboard and
// mouse polling and the system-wide Escape state. The live program implements it over the
// platform layer, the capture tool with no window at all, and tests with a recording fake, so
// the start-up order, the frame order, the key latch and the exit test run the same everywhere.
// Main thread only.
#pragma once
#include "canvas/canvas.h"

namespace intro {

constexpr int scan_escape = 1;  // keyboard scan codes (set 1)
constexpr int scan_space = 57;
constexpr int show_normal = 1;     // normal 640x480 window at its centred place
constexpr int show_maximised = 3;  // maximised, the picture stretched to fill it
constexpr int mouse_left = 1;
constexpr int mouse_right = 2;
constexpr int mouse_middle = 3;

class Host {
 public:
  virtual ~Host() = default;

  virtual void init_sprites() = 0;
  virtual void init_keyboard() = 0;
  // A borderless 640x480 window with an empty title, centred on the primary screen, shown at once.
  virtual void open_window() = 0;
  // The 640x480 back buffer, presented stretched to the window's inner size.
  virtual void open_windowed_screen() = 0;
  virtual void init_mouse() = 0;

  // 1 when the mouse was read (window in front), 0 otherwise. Also services the window's messages.
  virtual int examine_mouse() = 0;
  // 1 while the button (1 left, 2 right, 3 middle) was held at the last examination.
  virtual int mouse_button(int button) = 0;
  // Reads all 256 keys by scan code; when it cannot, every key reads as up until it can again.
  virtual int examine_keyboard() = 0;
  virtual int key_down(int scan_code) = 0;
  // show_normal or show_maximised; called every frame, so it must be cheap when the state holds.
  virtual void show_window(int command) = 0;
  // Called before each frame is drawn: may lend the canvas the memory the frame is presented
  // from, so it is drawn in place (canvas::lend_screen). By default the canvas draws into its own.
  virtual void lend_back_buffer(canvas::Canvas&) {}
  // Shows the back buffer and waits for the next display refresh.
  virtual void present_frame(const canvas::Canvas& canvas) = 0;
  // Nonzero when Escape is down now or was pressed since the previous query, whatever window
  // has the focus.
  virtual int escape_state() = 0;

  // Releases the keyboard, the mouse, the screen and the window. The sound is left alone.
  virtual void release_all() = 0;
};

}  // namespace intro
