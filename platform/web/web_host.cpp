// The browser's host's release, end and sound preparation (see web_host.h); its screen and input
// calls are defined beside their state in page_screen.cpp and page_input.cpp. Main thread only.
#include "platform/web/web_host.h"

#include "platform/web/page_input.h"
#include "platform/web/page_screen.h"

namespace platform {

void WebHost::release_all() {
  web::release_input();
  web::release_screen();
}

void WebHost::end_process(int) { web::end_page(); }

void WebHost::prepare_sound() { web::prepare_sound(); }
void WebHost::hold_sound(bool hold) { web::hold_sound(hold); }

}  // namespace platform
