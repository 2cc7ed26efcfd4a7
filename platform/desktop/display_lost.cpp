// The end when the X server goes away under the window: one line and exit code 1 at once.
// Installed on the main thread once SDL's video has started; Xlib calls the handler from
// whichever thread finds the connection broken.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "platform/desktop/window_system.h"

namespace platform::desktop::detail {

namespace {

// Had it returned, Xlib would call exit(), whose static destructors wait for the refill thread;
// SDL's own clean-up would only fail again on the broken connection.
extern "C" int on_display_lost(Display* display) {
  std::fprintf(stderr, "intro: lost the connection to the X server (DISPLAY is %s)\n",
               display != nullptr ? DisplayString(display) : "unknown");
  std::_Exit(1);
}

}  // namespace

void end_process_when_display_lost() { XSetIOErrorHandler(on_display_lost); }

}  // namespace platform::desktop::detail
