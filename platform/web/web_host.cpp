// The browser's host (see web_host.h) over the page's screen, input and sound. Main thread only.
#include "platform/web/web_host.h"

#include "platform/web/page_input.h"
#include "platform/web/page_screen.h"

namespace platform {

void WebHost::open_windowed_screen(int width, int height) { web::open_screen(width, height); }
void WebHost::show_window(WindowState state) {
  web::show_full_screen(state == WindowState::maximised);
}
void WebHost::present_frame(const std::uint32_t* pixels, PixelOrder order) {
  web::present_screen(pixels, order);
}

void WebHost::init_keyboard() { web::init_keyboard(); }
int WebHost::examine_keyboard() { return web::examine_keyboard(); }
bool WebHost::key_down(Key key) { return web::key_down(key); }
void WebHost::init_mouse() { web::init_mouse(); }
int WebHost::examine_mouse() { return web::examine_mouse(); }
bool WebHost::mouse_button(MouseButton button) { return web::mouse_button(button); }
bool WebHost::escape_state() { return web::escape_state(); }

void WebHost::release_all() {
  web::release_input();
  web::release_screen();
}

void WebHost::end_process(int) { web::end_page(); }

void WebHost::prepare_sound() { web::prepare_sound(); }
void WebHost::hold_sound(bool hold) { web::hold_sound(hold); }

}  // namespace platform
