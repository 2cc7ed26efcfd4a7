// The browser's host: the page's canvas is the window and its screen (the maximised state is the
// browser's full screen), keyboard and mouse come from the page's listeners, the sound is Web
// Audio. The page's program runs on one thread: there are no threads, and the sound output's
// refill step is called by the page's own 40 ms timer. Main thread only.
#pragma once
#include "platform/host.h"
#include "platform/web/page_sound.h"

namespace platform {

class WebHost final : public Host {
 public:
  SoundDevice& sound_device() override { return device_; }

  // The page's canvas is there already.
  WindowOpen open_window(int, int) override { return WindowOpen::opened; }
  void open_windowed_screen(int width, int height) override;
  void show_window(WindowState state) override;
  void present_frame(const std::uint32_t* pixels, PixelOrder order) override;

  void init_keyboard() override;
  int examine_keyboard() override;
  bool key_down(Key key) override;
  void init_mouse() override;
  int examine_mouse() override;
  bool mouse_button(MouseButton button) override;
  bool escape_state() override;

  void release_all() override;
  // The page's end: its timers stop and its sound closes for good; a reload starts it again.
  void end_process(int exit_code) override;

  // Web Audio made ready before the first gesture, at `rate` (0: the browser's own), and the rate
  // it plays; the sound held or released (see page_sound.h).
  std::uint32_t prepare_sound(std::uint32_t rate = sound_rate);
  void hold_sound(bool hold);

 private:
  web::PageSoundDevice device_;
};

}  // namespace platform
