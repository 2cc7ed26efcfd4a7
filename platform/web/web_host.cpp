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

std::uint32_t WebHost::prepare_sound(std::uint32_t rate) { return web::prepare_sound(rate); }
void WebHost::hold_sound(bool hold) { web::hold_sound(hold); }

}  // namespace platform
