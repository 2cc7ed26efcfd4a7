// The intro's host with no window and no input, for drawing frames that nobody watches live
// (captured frames, movies, the page's still pictures, the frame benchmark): every examination
// reads nothing, so no frame ends the loop, and presenting a frame only leaves it in the back
// buffer. Main thread only.
#pragma once
#include "intro/host.h"

namespace intro {

class HeadlessHost final : public Host {
 public:
  void init_sprites() override {}
  void init_keyboard() override {}
  void open_window() override {}
  void open_windowed_screen() override {}
  void init_mouse() override {}
  int examine_mouse() override { return 0; }
  int mouse_button(int) override { return 0; }
  int examine_keyboard() override { return 0; }
  int key_down(int) override { return 0; }
  void show_window(int) override {}
  void present_frame(const canvas::Canvas&) override {}
  int escape_state() override { return 0; }
  void release_all() override {}
};

}  // namespace intro
