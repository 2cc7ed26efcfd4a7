// The desktop host's sound device, release and end (see desktop_host.h); its window, screen and
// input calls are defined beside their state in window.cpp, screen.cpp and input.cpp.
// Main thread only.
#include "platform/desktop/desktop_host.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/desktop/sdl_sound_device.h"
#include "platform/desktop/window_system.h"

namespace platform {

SoundDevice& DesktopHost::sound_device() {
  static auto* device = new desktop::SdlSoundDevice;
  return *device;
}

void DesktopHost::release_all() {
  desktop::detail::release_input();
  desktop::detail::release_window();
}

void DesktopHost::end_process(int exit_code) {
  SDL_Quit();
  std::_Exit(exit_code);
}

}  // namespace platform
