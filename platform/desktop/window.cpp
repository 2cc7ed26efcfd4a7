// The desktop host's window: SDL's video start, the borderless centred window (or the one line
// saying why there is no display), and the normal/maximised state asked for every frame.
// Main thread only.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/desktop/desktop_host.h"
#include "platform/desktop/window_system.h"

namespace platform {
namespace detail = desktop::detail;

namespace desktop::detail {

WindowSystem& window_system() {
  static WindowSystem system;
  return system;
}

bool ensure_video() {
  WindowSystem& ws = window_system();
  if (ws.video_ready) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The window is an X window (its mapping and the global Escape go through X), so no other
  // video system is tried when no X server answers; SDL_VIDEODRIVER still overrides this.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  ws.video_ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (ws.video_ready) end_process_when_display_lost();  // after SDL, which sets handlers of its own
  return ws.video_ready;
}

}  // namespace desktop::detail

namespace {
// A window-manager change we asked for (maximise, restore) takes a few frames to show in the
// window's measured size; during them the size is not re-asserted.
constexpr int settle_frame_count = 8;

// Asks for the window to be mapped (shown, or brought back from minimised) without waiting.
// SDL's own show and restore wait, with no time limit, for the window manager to map the window;
// a window manager that is still starting can drop the request, and the intro would hang before
// its first frame. SDL learns the outcome from the map event like any other.
void request_map(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XMapRaised(info.info.x11.display, info.info.x11.window);
    XFlush(info.info.x11.display);
  } else {
    SDL_ShowWindow(window);
  }
}
// SDL's X11 start fails alike with no server and with no descriptors left for its connections
// (it opens two, and the input a third): when a few more cannot be opened, that is the cause.
bool out_of_descriptors() {
  constexpr int wanted = 8;
  int opened[wanted];
  int n = 0;
  while (n < wanted && (opened[n] = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0) ++n;
  const bool out = n < wanted && (errno == EMFILE || errno == ENFILE);
  while (n > 0) close(opened[--n]);
  return out;
}

}  // namespace

WindowOpen DesktopHost::open_window(int width, int height) {
  detail::WindowSystem& ws = detail::window_system();
  if (ws.window != nullptr) return WindowOpen::opened;
  if (!detail::ensure_video()) {
    if (out_of_descriptors()) {
      std::fprintf(stderr, "%s: no display: too few file descriptors to reach the X server "
                           "(see ulimit -n)\n", program_);
      return WindowOpen::no_display;
    }
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: no display: cannot reach an X server (DISPLAY is %s)\n", program_,
                 display != nullptr && *display != '\0' ? display : "not set");
    return WindowOpen::no_display;
  }
  SDL_Rect screen{0, 0, width, height};
  if (SDL_GetDisplayBounds(0, &screen) != 0) screen = {0, 0, width, height};
  ws.normal_width = width < screen.w ? width : screen.w;
  ws.normal_height = height < screen.h ? height : screen.h;
  ws.normal_x = screen.x + (screen.w - ws.normal_width) / 2;
  ws.normal_y = screen.y + (screen.h - ws.normal_height) / 2;
  // Resizable (still borderless) because window managers refuse to maximise a fixed-size window.
  ws.window = SDL_CreateWindow("", ws.normal_x, ws.normal_y, ws.normal_width, ws.normal_height,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (ws.window == nullptr) return WindowOpen::no_window;
  request_map(ws.window);
  ws.map_requested_frames = 1;  // the next request, if needed, some frames from now
  return WindowOpen::opened;
}

void DesktopHost::show_window(WindowState show) {
  detail::WindowSystem& ws = detail::window_system();
  if (ws.window == nullptr) return;
  if (ws.settle_frames > 0) --ws.settle_frames;
  const Uint32 flags = SDL_GetWindowFlags(ws.window);
  const bool minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
  const bool maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  const bool shown = (flags & SDL_WINDOW_SHOWN) != 0;
  // Not shown or minimised: ask for the map again now and then (never waiting) until it holds.
  if (!shown || minimised) {
    if (ws.map_requested_frames++ % settle_frame_count == 0) request_map(ws.window);
    return;
  }
  ws.map_requested_frames = 0;
  if (show == WindowState::maximised) {
    if (maximised) return;
    SDL_MaximizeWindow(ws.window);
    ws.settle_frames = settle_frame_count;
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(ws.window, &w, &h);
  const bool right_size = w == ws.normal_width && h == ws.normal_height;
  if (!maximised && (right_size || ws.settle_frames > 0)) return;
  if (maximised) SDL_RestoreWindow(ws.window);  // mapped, so SDL does not wait
  SDL_SetWindowSize(ws.window, ws.normal_width, ws.normal_height);
  SDL_SetWindowPosition(ws.window, ws.normal_x, ws.normal_y);
  ws.settle_frames = settle_frame_count;
}

void detail::release_window() {
  detail::WindowSystem& ws = detail::window_system();
  if (ws.lent != nullptr) SDL_UnlockTexture(ws.texture);
  ws.lent = nullptr;
  if (ws.texture != nullptr) SDL_DestroyTexture(ws.texture);
  if (ws.renderer != nullptr) SDL_DestroyRenderer(ws.renderer);
  if (ws.window != nullptr) {
    SDL_SetWindowGrab(ws.window, SDL_FALSE);
    SDL_DestroyWindow(ws.window);
  }
  ws.texture = nullptr;
  ws.renderer = nullptr;
  ws.window = nullptr;
}

}  // namespace platform
