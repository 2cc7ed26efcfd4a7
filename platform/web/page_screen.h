// The page's screen: the back buffer presented into the page's canvas, 1:1, and the normal view
// or the browser's full screen asked for every frame. The browser paces the frames: the page runs
// one frame per display refresh. Main thread only.
#pragma once
#include <cstdint>

#include "platform/pixels.h"

namespace platform::web {

// Sizes the presented picture (the page's canvas keeps its own size).
void open_screen(int width, int height);
// Presents a picture of the screen's size in `order`.
void present_screen(const std::uint32_t* pixels, PixelOrder order);

// Asks for full screen or the normal view only when the asked state changes; the browser may
// refuse (full screen needs a recent user gesture) and the page then stays as it is.
void show_full_screen(bool full_screen);

// Leaves full screen and takes the canvas off the page.
void release_screen();

}  // namespace platform::web
