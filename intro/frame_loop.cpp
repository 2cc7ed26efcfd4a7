// The start-up and the frame, step by step in their fixed order; the work inside the steps
// belongs to the tunnel, the presentation (logo, pages) and the music. Main thread only, but for
// the pictures and the tunnel's tables, made on a thread of their own during the start-up.
#include "intro/frame_loop.h"

#include <exception>
#include <system_error>
#include <thread>

namespace intro {

void start_up(Host& host, IntroState& state, MusicStart start_music) {
  host.init_sprites();
  // The pictures, the logo sprite and the tunnel's tables need nothing from the window or the
  // sound, and take longest to make, so they are made on a thread of their own while the window
  // opens and the music starts; the start-up waits for them at the logo sprite's step. Meanwhile
  // nothing else touches the canvas, the tables or colour_mode, the one member of the tunnel's
  // state that the table build sets.
  const auto prepare = [&state] {
    load_pictures(state.canvas);
    make_logo_sprite(state.canvas);
    allocate_tunnel_tables(state.tables);
    build_tunnel_tables(state.tables, state.tunnel);
  };
  // What the thread throws (running out of memory) is thrown again here once it has ended; the
  // thread is joined however the start-up leaves.
  std::exception_ptr thrown;
  std::thread preparer;
  try {
    preparer = std::thread([&] {
      try {
        prepare();
      } catch (...) {
        thrown = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    // no thread to spare: everything is made at its step
  }
  struct Joined {
    std::thread& thread;
    ~Joined() {
      if (thread.joinable()) thread.join();
    }
  } joined{preparer};
  state.key_latch.fill(0);
  host.init_keyboard();
  host.open_window();
  host.open_windowed_screen();
  // The tunnel's sizes are fixed constants (tunnel.h); the picture decoders need no registering.
  start_pager(state.pager);
  state.tunnel.colour_countdown = colour_mode_frames;
  build_page_text(state.pager);
  if (start_music != nullptr) start_music();
  if (preparer.joinable()) preparer.join();
  else prepare();
  if (thrown) std::rethrow_exception(thrown);
  state.tunnel.speed_x = 2.0;
  state.tunnel.speed_y = 2.0;
  host.init_mouse();
}

bool key_pressed_once(Host& host, KeyLatch& latch, int scan_code) {
  const auto k = static_cast<std::size_t>(scan_code & 255);
  if (host.key_down(scan_code) == 0) {
    latch[k] = 0;
    return false;
  }
  if (latch[k] == 0) {
    latch[k] = 1;
    return true;
  }
  return false;
}

bool exit_requested(Host& host, std::int32_t mouse_ok) {
  if (host.escape_state() != 0) return true;
  return mouse_ok == 1 && host.mouse_button(mouse_left) != 0;
}

bool run_frame(Host& host, IntroState& state) {
  canvas::Canvas& canvas = state.canvas;
  host.lend_back_buffer(canvas);  // where the screen lends its memory, the frame is drawn in place
  // The logo and the page are the same in every frame until the page turns, and the tunnel draws
  // only its raster. So a screen that still holds the last frame is cleared and drawn whole only
  // when that frame showed another page; otherwise the tunnel is drawn where the logo and the page
  // do not hide it, and all else stays as it is.
  const std::int32_t page = state.pager.page_offset;
  const bool whole = !canvas.screen_kept || page != state.shown_page;
  if (whole) {
    if (state.hidden_page != page) {  // once per page: what the frames that keep this one skip
      find_hidden_points(canvas, state.pager, state.hidden);
      state.hidden_page = page;
    }
    canvas::clear_screen(canvas, 0);
  }
  animate_tunnel(state.tunnel);
  if (canvas::begin_drawing(canvas, canvas::screen_output(canvas)) != 0) {
    draw_tunnel(state.tables, state.tunnel, canvas, whole ? nullptr : &state.hidden);
    canvas::end_drawing(canvas);
  }
  if (whole) {
    show_logo(canvas);
    show_page(canvas, state.pager);  // draws the page, then counts down to the next one
  } else {
    count_page_frame(state.pager);
  }
  state.shown_page = page;
  step_colour_mode(state.tunnel);
  state.mouse_ok = host.examine_mouse();
  host.examine_keyboard();
  if (key_pressed_once(host, state.key_latch, scan_space)) state.maximised = 1 - state.maximised;
  host.show_window(state.maximised == 0 ? show_normal : show_maximised);
  host.present_frame(canvas);
  return exit_requested(host, state.mouse_ok);
}

}  // namespace intro
