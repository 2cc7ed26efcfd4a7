// The desktop host's keyboard and mouse polling over SDL, and the system-wide Escape state over
// X11 (the key map for "down now" and XInput 2 raw key presses for "pressed since"). The window's
// messages are serviced in examine_mouse, once per frame. Internal to the desktop backend.
// Main thread only.
#pragma once

#include "platform/host.h"

namespace platform::desktop {

void init_keyboard();
int examine_keyboard();  // see Host::examine_keyboard
bool key_down(Key key);
void init_mouse();
int examine_mouse();  // see Host::examine_mouse
bool mouse_button(MouseButton button);
bool escape_state();
// Closes the connection used for the global key state.
void release_input();

}  // namespace platform::desktop
