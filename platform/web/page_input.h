// Keyboard and mouse polling in the page, with the desktop's meaning: keys by set-1 scan code,
// read only while the page has the focus, a press since the last examination counting as held
// once; the left, right and middle buttons as 1, 2, 3; Escape down now or pressed since the last
// query. The page's listeners feed it through the exported web_input_key and web_input_button.
// Main thread only.
#pragma once

#include "platform/host.h"

namespace platform::web {

void init_keyboard();
int examine_keyboard();  // 1 when read; 0 without the focus (every key then reads as up)
bool key_down(Key key);

void init_mouse();
int examine_mouse();  // 1 when read; 0 without the focus (every button then up)
bool mouse_button(MouseButton button);

bool escape_state();

// Stops the listeners; later events are not recorded.
void release_input();

}  // namespace platform::web

extern "C" {
// Called by the page's listeners: a key (set-1 scan code, 0 when it has none) or a button
// (1 left, 2 right, 3 middle) went down (1) or up (0).
void web_input_key(int scan_code, int down);
void web_input_button(int button, int down);
}
