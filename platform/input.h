// Keyboard and mouse polling for the intro's window, and the system-wide Escape state.
// The window's messages are serviced in examine_mouse, once per frame. Main thread only.
#pragma once

namespace platform {

void init_keyboard();
// Reads all keys by set-1 scan code while the window has the focus (1); otherwise every key reads
// as up (0). A key pressed and released since the last examination reads as down once.
int examine_keyboard();
int key_down(int scan_code);  // nonzero while down at the last examination

// Hides the pointer and keeps it inside the window while the window has the focus.
void init_mouse();
// Services the window's messages, then records the buttons: 1 when read, 0 without the focus
// (every button then up). A press since the last examination counts as held.
int examine_mouse();
int mouse_button(int button);  // 1 left, 2 right, 3 middle

// Nonzero when Escape is down now or was pressed since the last query, read from the window
// system's global key state where there is one (the focus does not matter), else from the
// window's own key events.
int escape_state();

// Closes the connection used for the global key state.
void release_input();

// The set-1 scan code of an SDL scancode, 0 when it has none (exposed for tests).
int set1_scan_code(int sdl_scancode);

}  // namespace platform
