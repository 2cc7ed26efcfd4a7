// SDL scancodes to keyboard set-1 scan codes, the numbering the hosts give keys (Key). Internal
// to the desktop backend; its own tests check the table. Any thread.
#pragma once

namespace platform::desktop {

// The set-1 scan code of an SDL scancode, 0 when it has none.
int set1_scan_code(int sdl_scancode);

}  // namespace platform::desktop
