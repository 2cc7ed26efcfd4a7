// The start-up and the frame, step by step in their fixed order; the work inside the steps
// belongs to the tunnel, the presentation (logo, pages) and the music. Main thread only, but for
// the pictures and the tunnel's tables, made on a thread of the host's during the start-up where
// the host has threads.
#include "intro/frame_loop.h"

#include <exception>
#include <memory>

namespace intro {

namespace {

// What the start-up's helper makes: the pictures, the logo sprite and the tunnel's tables.
struct Preparation {
  platform::Host& host;
  IntroState& state;
  std::exception_ptr thrown;  // what the helper's pass threw (running out of memory)
};

void prepare(Preparation& p) {
  load_pictures(p.state.canvas);
  make_logo_sprite(p.state.canvas);
  allocate_tunnel_tables(p.state.tables, p.host);
  build_tunnel_tables(p.state.tables, p.state.tunnel, p.host.threads());
}

bool prepare_once(void* preparation) {
  auto& p = *static_cast<Preparation*>(preparation);
  try {
    prepare(p);
  } catch (...) {
    p.thrown = std::current_exception();
  }
  return false;  // one pass
}

}  // namespace

void start_up(platform::Host& host, IntroState& state, StartMusic start_music) {
  // The pictures, the logo sprite and the tunnel's tables need nothing from the window or the
  // sound, and take longest to make, so they are made on a thread of their own while the window
  // opens and the music starts; the start-up waits for them at the logo sprite's step. Meanwhile
  // nothing else touches the canvas, the tables or colour_mode, the one member of the tunnel's
  // state that the table build sets. Without a thread to spare everything is made at its step.
  Preparation preparation{host, state, {}};
  std::unique_ptr<platform::Thread> preparer;
  if (platform::Threads* threads = host.threads())
    preparer = threads->create_suspended(prepare_once, &preparation);
  if (preparer != nullptr) preparer->resume();
  state.key_latch.fill(0);
  host.init_keyboard();
  // With no display at all the intro could show nothing and never see its own keys, so it ends at
  // once with a failure; any other missing device leaves it running without that device.
  if (host.open_window(canvas::screen_width, canvas::screen_height) ==
      platform::WindowOpen::no_display)
    host.end_process(1);
  host.open_windowed_screen(canvas::screen_width, canvas::screen_height);
  // The tunnel's sizes are fixed constants (tunnel.h); the picture decoders need no registering.
  start_pager(state.pager);
  state.tunnel.colour_countdown = colour_mode_frames;
  build_page_text(state.pager);
  if (start_music != nullptr) start_music(host);
  if (preparer != nullptr) preparer->join_for(platform::wait_forever);
  else prepare(preparation);
  // What the helper threw is thrown again here, once it has ended.
  if (preparation.thrown) std::rethrow_exception(preparation.thrown);
  state.tunnel.speed_x = 2.0;
  state.tunnel.speed_y = 2.0;
  host.init_mouse();
}

bool key_pressed_once(platform::Host& host, KeyLatch& latch, platform::Key key) {
  const auto k = static_cast<std::size_t>(key);
  if (!host.key_down(key)) {
    latch[k] = 0;
    return false;
  }
  if (latch[k] == 0) {
    latch[k] = 1;
    return true;
  }
  return false;
}

bool exit_requested(platform::Host& host, std::int32_t mouse_ok) {
  if (host.escape_state()) return true;
  return mouse_ok == 1 && host.mouse_button(platform::MouseButton::left);
}

bool run_frame(platform::Host& host, IntroState& state) {
  canvas::Canvas& canvas = state.canvas;
  // Where the screen lends its memory, the frame is drawn in place.
  const platform::BackBuffer lent = host.lend_back_buffer();
  canvas::lend_screen(canvas, lent.pixels, lent.order, lent.kept);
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
  if (key_pressed_once(host, state.key_latch, platform::Key::space))
    state.maximised = 1 - state.maximised;
  host.show_window(state.maximised == 0 ? platform::WindowState::normal
                                        : platform::WindowState::maximised);
  host.present_frame(canvas.screen.data(), canvas.order);
  return exit_requested(host, state.mouse_ok);
}

void shut_down(platform::Host& host) {
  host.release_all();
  host.end_process(0);
}

}  // namespace intro
