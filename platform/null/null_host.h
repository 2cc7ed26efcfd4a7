// The host with nothing to show or hear: no window (a presented frame stays where it was drawn),
// no input (every examination reads nothing, so no frame ends the intro's loop) and a sound device
// that plays in silence in real time; threads and memory are the system's. For frames that nobody
// watches live: captured frames, movies, the page's still pictures, the frame benchmark.
// Main thread only.
#pragma once
#include "platform/host.h"
#include "platform/null/null_sound_device.h"

namespace platform {

class NullHost final : public Host {
 public:
  SoundDevice& sound_device() override { return device_; }

  WindowOpen open_window(int, int) override { return WindowOpen::no_window; }
  void open_windowed_screen(int, int) override {}
  void show_window(WindowState) override {}
  void present_frame(const std::uint32_t*, PixelOrder) override {}

  void init_keyboard() override {}
  int examine_keyboard() override { return 0; }
  bool key_down(Key) override { return false; }
  void init_mouse() override {}
  int examine_mouse() override { return 0; }
  bool mouse_button(MouseButton) override { return false; }
  bool escape_state() override { return false; }

  void release_all() override {}
  void end_process(int exit_code) override;

 private:
  NullSoundDevice device_;
};

}  // namespace platform
