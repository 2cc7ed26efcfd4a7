// The desktop host (see desktop_host.h): its calls over the backend's window, screen, input and
// sound device, and the process's end. Main thread only.
#include "platform/desktop/desktop_host.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/desktop/input.h"
#include "platform/desktop/sdl_sound_device.h"
#include "platform/desktop/window.h"

namespace platform {

SoundDevice& DesktopHost::sound_device() {
  static auto* device = new desktop::SdlSoundDevice;
  return *device;
}

WindowOpen DesktopHost::open_window(int width, int height) {
  const WindowOpen opened = desktop::open_window(width, height);
  if (opened == WindowOpen::no_display) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: no display: cannot reach an X server (DISPLAY is %s)\n", program_,
                 display != nullptr && *display != '\0' ? display : "not set");
  }
  return opened;
}

void DesktopHost::open_windowed_screen(int width, int height) {
  desktop::open_windowed_screen(width, height);
}
void DesktopHost::show_window(WindowState state) { desktop::show_window(state); }
BackBuffer DesktopHost::lend_back_buffer() { return desktop::lend_back_buffer(); }
void DesktopHost::present_frame(const std::uint32_t* pixels, PixelOrder order) {
  desktop::present_frame(pixels, order);
}

void DesktopHost::init_keyboard() { desktop::init_keyboard(); }
int DesktopHost::examine_keyboard() { return desktop::examine_keyboard(); }
bool DesktopHost::key_down(Key key) { return desktop::key_down(key); }
void DesktopHost::init_mouse() { desktop::init_mouse(); }
int DesktopHost::examine_mouse() { return desktop::examine_mouse(); }
bool DesktopHost::mouse_button(MouseButton button) { return desktop::mouse_button(button); }
bool DesktopHost::escape_state() { return desktop::escape_state(); }

void DesktopHost::release_all() {
  desktop::release_input();
  desktop::release_window();
}

void DesktopHost::end_process(int exit_code) {
  SDL_Quit();
  std::_Exit(exit_code);
}

}  // namespace platform
