// The intro page's program: the intro's host over the web platform and the entry points exported
// to the page's script (site/intro-page.js): the start line, the intro's start-up on the click and
// one frame per display refresh until the exit test ends it, and the still mode that draws frame N
// alone with no sound and no input. Main thread only: the page calls these from its event and
// animation-frame callbacks.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <emscripten/emscripten.h>

#include "assets/embedded.h"
#include "intro/frame_loop.h"
#include "intro/headless_host.h"
#include "intro/host.h"
#include "intro/music.h"
#include "intro/text_pager.h"
#include "platform/sound_device.h"
#include "platform/web/page_input.h"
#include "platform/web/page_process.h"
#include "platform/web/page_screen.h"
#include "platform/web/page_sound.h"

namespace {

// The intro's host in the page: window and screen are the page's canvas (Space's maximised state
// is the browser's full screen), keyboard and mouse come from the page's listeners.
class PageHost final : public intro::Host {
 public:
  void init_sprites() override {}  // the canvas needs no preparation
  void init_keyboard() override { platform::web::init_keyboard(); }
  void open_window() override {}  // the page's canvas is there already
  void open_windowed_screen() override {}
  void init_mouse() override { platform::web::init_mouse(); }
  int examine_mouse() override { return platform::web::examine_mouse(); }
  int mouse_button(int button) override { return platform::web::mouse_button(button); }
  int examine_keyboard() override { return platform::web::examine_keyboard(); }
  int key_down(int scan_code) override { return platform::web::key_down(scan_code); }
  void show_window(int command) override {
    platform::web::show_full_screen(command == intro::show_maximised);
  }
  void present_frame(const canvas::Canvas& canvas) override {
    platform::web::present_screen(canvas.screen.data());
  }
  int escape_state() override { return platform::web::escape_state(); }
  void release_all() override {
    platform::web::release_input();
    platform::web::release_screen();
  }
};


intro::IntroState state;
PageHost page_host;
intro::HeadlessHost still_host;

// Room for the start-up's allocations, the tunnel tables' block (about 16 MB) above the pictures.
constexpr std::size_t start_up_heap_bytes = std::size_t{32} << 20;

// Touches the heap the start-up will use while the page waits for the click: the module's fresh
// memory costs more to fault in page by page than the tables cost to compute. The allocator keeps
// freed memory and hands out the same pages again.
void fault_in_start_up_heap() {
  void* block = std::malloc(start_up_heap_bytes);
  if (block == nullptr) return;
  std::memset(block, 0, start_up_heap_bytes);
  asm volatile("" : : "r"(block) : "memory");  // the stores must happen although nothing reads them
  std::free(block);
}

}  // namespace

extern "C" {

// "click to start" in the intro's font, centred on black; the start-up's memory and the page's
// sound made ready.
EMSCRIPTEN_KEEPALIVE void web_start_line() {
  constexpr std::string_view line = "click to start";
  canvas::Canvas screen;
  canvas::load_sprite(screen, intro::font_sprite, assets::font_bmp());
  canvas::set_key_colour(screen, intro::font_sprite, intro::text_key_colour);
  const int width = int(line.size()) * intro::glyph_width;
  intro::draw_text_line(screen, intro::font_sprite, (canvas::screen_width - width) / 2,
                        (canvas::screen_height - intro::glyph_height) / 2, intro::glyph_width,
                        intro::glyph_height, line);
  platform::web::present_screen(screen.screen.data());
  platform::web::prepare_sound();
  fault_in_start_up_heap();
}

EMSCRIPTEN_KEEPALIVE void web_intro_start() {
  intro::start_up(page_host, state, [] {
    intro::start_music(platform::default_sound_device(), assets::song_module());
  });
}

// One frame, presented; 1 when the exit test ended the intro. The shutdown then releases the
// page's objects and ends the page as the process would end: the music stops with it. The page
// then stops asking for frames and says so.
EMSCRIPTEN_KEEPALIVE int web_intro_frame() {
  if (!intro::run_frame(page_host, state)) return 0;
  page_host.release_all();
  platform::web::end_page();
  return 1;
}

EMSCRIPTEN_KEEPALIVE void web_still_start() { intro::start_up(still_host, state, nullptr); }

EMSCRIPTEN_KEEPALIVE void web_still_frames(int count) {
  for (int i = 0; i < count; ++i) intro::run_frame(still_host, state);
}

// Presents the last frame drawn.
EMSCRIPTEN_KEEPALIVE void web_still_show() {
  platform::web::present_screen(state.canvas.screen.data());
}

}  // extern "C"
