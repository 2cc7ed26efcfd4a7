// The desktop host's keyboard, mouse and Escape polling over SDL. Events are drained once per
// frame in examine_mouse: that keeps the window responsive and records the presses that came
// since the last frame (platform/key_presses.h says how they read). Close requests and quit events are dropped unread: the intro acts on
// no window-system event. Escape is read system-wide on a connection of its own to the X server:
// the key map for "down now" and raw key presses (XInput 2) for "pressed since", whichever window
// has the focus. Main thread only.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <array>

#include "platform/desktop/desktop_host.h"
#include "platform/desktop/input_keys.h"
#include "platform/desktop/window_system.h"
#include "platform/key_presses.h"

namespace platform {
namespace detail = desktop::detail;
namespace {

using desktop::set1_scan_code;

struct InputState {
  bool keyboard_ready = false;
  bool mouse_ready = false;
  std::array<std::uint8_t, 256> keys{};            // by set-1 scan code, last examination
  std::array<KeyPresses, 256> presses{};           // key-down events since then
  std::array<std::uint8_t, 4> buttons{};           // 1 left, 2 right, 3 middle
  std::array<std::uint8_t, 4> button_pressed_since{};
  bool escape_pressed_since = false;
  Display* display = nullptr;  // our own connection, for the global Escape state only
  int escape_keycode = 0;
  int xinput_opcode = -1;  // -1: no raw key events, the key map alone
};

InputState& input() {
  static InputState state;
  return state;
}

SDL_Window* focused_window() {
  SDL_Window* window = detail::window_system().window;
  if (window == nullptr) return nullptr;
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0 ? window : nullptr;
}

int our_button(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

void service_messages() {
  InputState& in = input();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_KEYDOWN:
        if (event.key.repeat == 0) {
          const int code = set1_scan_code(event.key.keysym.scancode);
          if (code != 0) note_key_press(in.presses[static_cast<std::size_t>(code)]);
          if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) in.escape_pressed_since = true;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        in.button_pressed_since[static_cast<std::size_t>(our_button(event.button.button))] = 1;
        break;
      default:  // quit, close requests and everything else: not acted on
        break;
    }
  }
}

void open_global_keys() {
  InputState& in = input();
  in.display = XOpenDisplay(nullptr);
  if (in.display == nullptr) return;
  in.escape_keycode = XKeysymToKeycode(in.display, XK_Escape);
  if (in.escape_keycode == 0) {
    XCloseDisplay(in.display);
    in.display = nullptr;
    return;
  }
  int event = 0, error = 0, major = 2, minor = 0;
  if (!XQueryExtension(in.display, "XInputExtension", &in.xinput_opcode, &event, &error) ||
      XIQueryVersion(in.display, &major, &minor) != Success) {
    in.xinput_opcode = -1;
    return;
  }
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(in.display, DefaultRootWindow(in.display), &mask, 1);
  XFlush(in.display);
}

// Raw Escape presses that reached the X server since the last call, on any window.
bool escape_pressed_anywhere() {
  InputState& in = input();
  bool pressed = false;
  while (XPending(in.display) > 0) {
    XEvent event;
    XNextEvent(in.display, &event);
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != in.xinput_opcode) continue;
    if (XGetEventData(in.display, &cookie) == 0) continue;
    if (cookie.evtype == XI_RawKeyPress &&
        static_cast<const XIRawEvent*>(cookie.data)->detail == in.escape_keycode)
      pressed = true;
    XFreeEventData(in.display, &cookie);
  }
  return pressed;
}

}  // namespace

void DesktopHost::init_keyboard() {
  InputState& in = input();
  in.keyboard_ready = true;
  if (in.display == nullptr) open_global_keys();
}

int DesktopHost::examine_keyboard() {
  InputState& in = input();
  const bool read = in.keyboard_ready && focused_window() != nullptr;
  std::array<bool, 256> held{};
  if (read) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc)
      if (state[sc] != 0) held[static_cast<std::size_t>(set1_scan_code(sc))] = true;
  }
  for (std::size_t k = 0; k < in.keys.size(); ++k)
    in.keys[k] = read ? read_key(in.presses[k], held[k]) : forget_key(in.presses[k]);
  in.keys[0] = 0;  // keys without a set-1 code
  return read ? 1 : 0;
}

bool DesktopHost::key_down(Key key) { return input().keys[static_cast<std::size_t>(key)] != 0; }

void DesktopHost::init_mouse() {
  InputState& in = input();
  in.mouse_ready = true;
  SDL_Window* window = detail::window_system().window;
  if (window == nullptr) return;
  // SDL applies both only while the window has the focus: elsewhere the pointer is free and shown.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_SetWindowGrab(window, SDL_TRUE);
}

int DesktopHost::examine_mouse() {
  InputState& in = input();
  if (detail::window_system().video_ready) service_messages();
  in.buttons.fill(0);
  if (!in.mouse_ready || focused_window() == nullptr) {
    in.button_pressed_since.fill(0);
    return 0;
  }
  const Uint32 held = SDL_GetMouseState(nullptr, nullptr);
  in.buttons[1] = (held & SDL_BUTTON_LMASK) != 0 || in.button_pressed_since[1] != 0;
  in.buttons[2] = (held & SDL_BUTTON_RMASK) != 0 || in.button_pressed_since[2] != 0;
  in.buttons[3] = (held & SDL_BUTTON_MMASK) != 0 || in.button_pressed_since[3] != 0;
  in.button_pressed_since.fill(0);
  return 1;
}

bool DesktopHost::mouse_button(MouseButton button) {
  return input().buttons[static_cast<std::size_t>(button)] != 0;
}

bool DesktopHost::escape_state() {
  InputState& in = input();
  bool down = in.escape_pressed_since;
  in.escape_pressed_since = false;
  if (in.display != nullptr) {
    if (in.xinput_opcode >= 0) down = escape_pressed_anywhere() || down;
    char keymap[32] = {};
    XQueryKeymap(in.display, keymap);
    down = down || (keymap[in.escape_keycode / 8] & (1 << (in.escape_keycode % 8))) != 0;
  } else if (detail::window_system().video_ready) {
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    down = down || state[SDL_SCANCODE_ESCAPE] != 0;
  }
  return down;
}

void detail::release_input() {
  InputState& in = input();
  if (in.display != nullptr) XCloseDisplay(in.display);
  in.display = nullptr;
  in.xinput_opcode = -1;
}

}  // namespace platform
