// The intro's host in the page: window and screen are the page's canvas (Space's maximised state
// is the browser's full screen), keyboard and mouse come from the page's listeners. The still
// host draws frames with no input and presents nothing: the page shows the one it wants.
// Main thread only.
#pragma once
#include "intro/host.h"

namespace platform::web {

class PageHost final : public intro::Host {
 public:
  void init_sprites() override {}  // the canvas needs no preparation
  void init_keyboard() override;
  void open_window() override {}          // the page's canvas is there already
  void open_windowed_screen() override {}
  void init_mouse() override;
  int examine_mouse() override;
  int mouse_button(int button) override;
  int examine_keyboard() override;
  int key_down(int scan_code) override;
  void show_window(int command) override;
  void present_frame(const canvas::Canvas& canvas) override;
  int escape_state() override;
  void release_all() override;
};

class StillHost final : public intro::Host {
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

}  // namespace platform::web
