// What the browser's host's input (page_input.cpp) offers beside the host's calls: the release of
// its listeners, and the exports the page's listeners (input.js) report through. Main thread only.
#pragma once

namespace platform::web {

// Stops the listeners; later events are not recorded.
void release_input();

}  // namespace platform::web

extern "C" {
// Called by the page's listeners: a key (set-1 scan code, 0 when it has none) or a button
// (1 left, 2 right, 3 middle) went down (1) or up (0).
void web_input_key(int scan_code, int down);
void web_input_button(int button, int down);
}
