// The intro's entry point: the start-up, the frame loop until Escape or the left button, then the
// shutdown, which releases the window and ends the process with exit code 0 while the music
// still plays; with no display to open the window on, or too little memory for the start-up, one
// line on stderr and exit code 1. The host here maps the intro's needs onto the platform layer.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "assets/embedded.h"
#include "intro/frame_loop.h"
#include "intro/music.h"
#include "intro/run_stats.h"
#include "platform/input.h"
#include "platform/process.h"
#include "platform/sound_device.h"
#include "platform/window.h"

namespace {

class LiveHost final : public intro::Host {
 public:
  void init_sprites() override {}  // the canvas needs no preparation
  void init_keyboard() override { platform::init_keyboard(); }
  // With no display at all the intro could show nothing and never see its own keys, so it ends
  // at once with a failure; any other missing device leaves it running without that device.
  void open_window() override {
    const platform::WindowOpen opened =
        platform::open_window(canvas::screen_width, canvas::screen_height);
    if (opened == platform::WindowOpen::no_display) {
      const char* display = std::getenv("DISPLAY");
      std::fprintf(stderr, "intro: no display: cannot reach an X server (DISPLAY is %s)\n",
                   display != nullptr && *display != '\0' ? display : "not set");
      platform::end_process(1);
    }
    if (opened == platform::WindowOpen::no_descriptors) {
      std::fprintf(stderr, "intro: no display: too few file descriptors to reach the X server "
                           "(see ulimit -n)\n");
      platform::end_process(1);
    }
  }
  void open_windowed_screen() override {
    platform::open_windowed_screen(canvas::screen_width, canvas::screen_height);
  }
  void init_mouse() override { platform::init_mouse(); }
  int examine_mouse() override { return platform::examine_mouse(); }
  int mouse_button(int button) override { return platform::mouse_button(button); }
  int examine_keyboard() override { return platform::examine_keyboard(); }
  int key_down(int scan_code) override { return platform::key_down(scan_code); }
  void show_window(int command) override {
    platform::show_window(command == intro::show_maximised ? platform::WindowShow::maximised
                                                           : platform::WindowShow::normal);
  }
  void lend_back_buffer(canvas::Canvas& canvas) override {
    const platform::BackBuffer lent = platform::lend_back_buffer();
    canvas::lend_screen(canvas, lent.pixels,
                        lent.red_high ? canvas::PixelOrder::red_high : canvas::PixelOrder::red_low,
                        lent.kept);
  }
  void present_frame(const canvas::Canvas& canvas) override {
    platform::present_frame(canvas.screen.data());
  }
  int escape_state() override { return platform::escape_state(); }
  void release_all() override {
    platform::release_input();
    platform::release_window();
  }
};

intro::IntroState state;

// The embedded song on the program's sound device.
void start_music() { intro::start_music(platform::default_sound_device(), assets::song_module()); }

}  // namespace

int main() {
  LiveHost host;
  try {
    intro::start_up(host, state, start_music);
    intro::RunStats stats;
    do {
      stats.frame_presented();
    } while (!intro::run_frame(host, state));
    stats.write(intro::music_late_refills());
  } catch (const std::bad_alloc&) {
    // Only the start-up allocates; with too little memory for its tables there is no show.
    std::fputs("intro: out of memory\n", stderr);
    platform::end_process(1);
  }
  host.release_all();
  platform::end_process(0);
}
