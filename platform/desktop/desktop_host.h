// The desktop host: SDL2 for the window, its presented screen, keyboard, mouse and sound, X11 for
// the system-wide Escape state; threads and memory from the system. The only code that includes
// SDL or X11 lies beside it. Main thread only.
#pragma once
#include "platform/host.h"

namespace platform {

class DesktopHost final : public Host {
 public:
  // `program` names the program in the one line said when no display can be reached.
  explicit DesktopHost(const char* program) : program_(program) {}

  // SDL's audio output; never destroyed, since a refill thread may still use it as the process
  // ends.
  SoundDevice& sound_device() override;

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
  // Without running static destructors while the refill thread may still be rendering.
  void end_process(int exit_code) override;

 private:
  const char* program_;
};

}  // namespace platform
