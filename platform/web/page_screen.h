// What the browser's host's screen (page_screen.cpp) offers beside the host's calls: leaving full
// screen and taking the canvas off the page, at the page's end. Main thread only.
#pragma once

namespace platform::web {

void release_screen();

}  // namespace platform::web
