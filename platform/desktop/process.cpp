// Process end with a given exit code, without running static destructors while the refill
// thread may still be rendering; and the end when the X server goes away under the window.
// Main thread.
#include "platform/process.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/desktop/window_system.h"

namespace platform {

namespace {

std::atomic<bool> display_lost{false};

// Xlib calls this when a connection to the X server breaks (the server ended or was killed). Had
// it returned, Xlib would call exit(), whose static destructors wait for the refill thread.
extern "C" int on_display_lost(Display* display) {
  display_lost = true;
  std::fprintf(stderr, "intro: lost the connection to the X server (DISPLAY is %s)\n",
               display != nullptr ? DisplayString(display) : "unknown");
  end_process(1);
}

}  // namespace

[[noreturn]] void end_process(int exit_code) {
  if (!display_lost) SDL_Quit();  // with the server gone, SDL's clean-up would only fail again
  std::_Exit(exit_code);
}

namespace detail {
void end_process_when_display_lost() { XSetIOErrorHandler(on_display_lost); }
}  // namespace detail

}  // namespace platform
