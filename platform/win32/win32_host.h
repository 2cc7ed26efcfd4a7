// The Windows host, over the Win32 API directly: a borderless popup window, the frame presented
// with StretchDIBits and paced to the display's refresh, keys and buttons from GetAsyncKeyState
// (Escape system-wide), DirectSound for the sound, the multimedia timer and threads of the system
// (platform_system's, system.cpp), ExitProcess at the end. Main thread only, except the sound device's calls.
#pragma once
#include "platform/host.h"

namespace platform {

class Win32Host final : public Host {
 public:
  // DirectSound's looping ring; never destroyed, since a refill thread may still use it as the
  // process ends.
  SoundDevice& sound_device() override;
  // The intro's window once open; else the foreground window (a console's), else the desktop.
  WindowToken foreground_window() override;

  WindowOpen open_window(int width, int height) override;
  void open_windowed_screen(int width, int height) override;
  void show_window(WindowState state) override;
  BackBuffer lend_back_buffer() override;
  void present_frame(const std::uint32_t* pixels, PixelOrder order) override;

  void init_keyboard() override;
  int examine_keyboard() override;
  bool key_down(Key key) override;
  void init_mouse() override;
  int examine_mouse() override;
  bool mouse_button(MouseButton button) override;
  bool escape_state() override;

  void release_all() override;
  void end_process(int exit_code) override;  // ExitProcess: every thread ends with it
};

}  // namespace platform
