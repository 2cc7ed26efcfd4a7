// The intro's host in the page, mapped onto the page's screen and input. Main thread only.
#include "platform/web/page_host.h"

#include "platform/web/page_input.h"
#include "platform/web/page_screen.h"

namespace platform::web {

void PageHost::init_keyboard() { web::init_keyboard(); }
void PageHost::init_mouse() { web::init_mouse(); }
int PageHost::examine_mouse() { return web::examine_mouse(); }
int PageHost::mouse_button(int button) { return web::mouse_button(button); }
int PageHost::examine_keyboard() { return web::examine_keyboard(); }
int PageHost::key_down(int scan_code) { return web::key_down(scan_code); }
void PageHost::show_window(int command) { show_full_screen(command == intro::show_maximised); }
void PageHost::present_frame(const canvas::Canvas& canvas) { present_screen(canvas.screen.data()); }
int PageHost::escape_state() { return web::escape_state(); }

void PageHost::release_all() {
  release_input();
  release_screen();
}

}  // namespace platform::web
