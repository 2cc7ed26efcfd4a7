// The intro's screen in the page: the back buffer presented into the canvas, and the normal
// (640x480 view) or full-screen state asked for every frame. The browser paces the frames: the
// page runs one frame per display refresh. Main thread only.
#pragma once
#include <cstdint>

namespace platform::web {

// Presents 640x480 pixels 0x00BBGGRR (red in the low byte), the back buffer's format.
void present_screen(const std::uint32_t* pixels);

// Asks for full screen or the normal view only when the asked state changes; the browser may
// refuse (full screen needs a recent user gesture) and the page then stays as it is.
void show_full_screen(bool full_screen);

// Leaves full screen and takes the canvas off the page.
void release_screen();

}  // namespace platform::web
