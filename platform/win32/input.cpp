// The Windows host's keyboard, mouse and Escape polling. Keys are read from the window's key
// messages alone (the presses between two examinations, platform/key_presses.h, and whether the
// last one is still held): the system's key state runs ahead of the messages, and a press seen
// there before its message is counted would read as two. Buttons come from GetAsyncKeyState (its
// high bit "down now", its low bit "pressed since the last query" by any program, so only a hint)
// and the button messages. Keys and buttons are read while the window is the foreground window;
// Escape for the exit test whatever window has the focus. Main thread only.
#include "platform/win32/win32_host.h"
#include "platform/win32/window_system.h"

namespace platform {
namespace {

struct InputState {
  bool keyboard_ready = false;
  bool mouse_ready = false;
  bool escape = false, space = false;  // at the last examination
  bool buttons[4] = {};                // 1 left, 2 right, 3 middle
  bool clipped = false;
};

InputState& input() {
  static InputState state;
  return state;
}

bool down_or_pressed(int virtual_key) {
  return (static_cast<unsigned short>(GetAsyncKeyState(virtual_key)) & 0x8001u) != 0;
}

bool forget(win32::KeyMessages& key) {
  key.held = false;
  return forget_key(key.presses);
}

bool focused() {
  HWND window = win32::window_system().window;
  return window != nullptr && GetForegroundWindow() == window;
}

// Keeps the pointer inside the window while it has the focus; frees it otherwise. The clip is
// set only when the system's differs from the window's area: under Wine every clip remakes a
// screen-wide window and its pointer grab, and a key pressed meanwhile can miss the window.
void clip_pointer(bool inside) {
  InputState& in = input();
  HWND window = win32::window_system().window;
  if (inside && window != nullptr) {
    RECT area{}, current{};
    GetWindowRect(window, &area);
    if (!in.clipped || !GetClipCursor(&current) || !EqualRect(&area, &current)) ClipCursor(&area);
    in.clipped = true;
  } else if (in.clipped) {
    ClipCursor(nullptr);
    in.clipped = false;
  }
}

}  // namespace

void Win32Host::init_keyboard() { input().keyboard_ready = true; }

int Win32Host::examine_keyboard() {
  InputState& in = input();
  win32::WindowSystem& ws = win32::window_system();
  const bool read = in.keyboard_ready && focused();
  in.escape = read ? read_key(ws.escape.presses, ws.escape.held) : forget(ws.escape);
  in.space = read ? read_key(ws.space.presses, ws.space.held) : forget(ws.space);
  return read ? 1 : 0;
}

bool Win32Host::key_down(Key key) {
  switch (key) {
    case Key::escape: return input().escape;
    case Key::space: return input().space;
  }
  return false;
}

void Win32Host::init_mouse() { input().mouse_ready = true; }

int Win32Host::examine_mouse() {
  InputState& in = input();
  win32::WindowSystem& ws = win32::window_system();
  win32::service_messages();
  for (bool& b : in.buttons) b = false;
  const bool read = in.mouse_ready && focused();
  if (in.mouse_ready) clip_pointer(read);
  if (!read) {
    for (bool& b : ws.button_pressed_since) b = false;
    return 0;
  }
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;  // the keys are physical buttons
  in.buttons[1] = down_or_pressed(swapped ? VK_RBUTTON : VK_LBUTTON) || ws.button_pressed_since[1];
  in.buttons[2] = down_or_pressed(swapped ? VK_LBUTTON : VK_RBUTTON) || ws.button_pressed_since[2];
  in.buttons[3] = down_or_pressed(VK_MBUTTON) || ws.button_pressed_since[3];
  for (bool& b : ws.button_pressed_since) b = false;
  return 1;
}

bool Win32Host::mouse_button(MouseButton button) {
  return input().buttons[static_cast<int>(button)];
}

bool Win32Host::escape_state() { return down_or_pressed(VK_ESCAPE); }

}  // namespace platform
