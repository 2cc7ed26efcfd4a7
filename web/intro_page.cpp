// The intro page's program: the intro on the browser's host, and the entry points exported to the
// page's script (site/intro-page.js): the start line, the intro's start-up on the click and one
// frame per display refresh until the exit test ends it, and the still mode that draws frame N
// alone on the null host, with no sound and no input. Main thread only: the page calls these from
// its event and animation-frame callbacks.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <emscripten/emscripten.h>

#include "assets/embedded.h"
#include "intro/frame_loop.h"
#include "intro/music.h"
#include "intro/text_pager.h"
#include "platform/null/null_host.h"
#include "platform/web/web_host.h"

namespace {

intro::IntroState state;
platform::WebHost page_host;
platform::NullHost still_host;

// Room for the start-up's allocations, the tunnel tables' block (4 MB) above the pictures.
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
  page_host.open_windowed_screen(canvas::screen_width, canvas::screen_height);
  page_host.present_frame(screen.screen.data(), screen.order);
  page_host.prepare_sound();
  fault_in_start_up_heap();
}

EMSCRIPTEN_KEEPALIVE void web_intro_start() {
  intro::start_up(page_host, state, intro::start_music);
}

// One frame, presented; 1 when the exit test ended the intro. The shutdown then releases the
// page's objects and ends the page as the process would end: the music stops with it. The page
// then stops asking for frames and says so.
EMSCRIPTEN_KEEPALIVE int web_intro_frame() {
  if (!intro::run_frame(page_host, state)) return 0;
  intro::shut_down(page_host);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void web_still_start() { intro::start_up(still_host, state, nullptr); }

EMSCRIPTEN_KEEPALIVE void web_still_frames(int count) {
  for (int i = 0; i < count; ++i) intro::run_frame(still_host, state);
}

// Presents the last frame drawn.
EMSCRIPTEN_KEEPALIVE void web_still_show() {
  page_host.open_windowed_screen(canvas::screen_width, canvas::screen_height);
  page_host.present_frame(state.canvas.screen.data(), state.canvas.order);
}

}  // extern "C"
