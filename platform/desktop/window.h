// The desktop host's window and its presented screen over SDL: a borderless window centred on the
// primary screen, a streaming texture presented stretched to the window's inner size once per
// display refresh (drawn in place where it can be lent), and the normal/maximised state asked for
// every frame. Internal to the desktop backend (desktop_host.h is its face). Main thread only.
#pragma once
#include <cstdint>

#include "platform/host.h"

namespace platform::desktop {

// See Host::open_window; when no window can be had, everything below does nothing (presentation
// still keeps the frame rate).
WindowOpen open_window(int width, int height);
bool open_windowed_screen(int width, int height);
void show_window(WindowState state);
// The presented texture itself, locked until present_frame, where the screen can lend it: rows
// exactly one buffer row apart, in the texture's order; kept where the texture is the software
// renderer's own picture in memory, which nothing else writes.
BackBuffer lend_back_buffer();
// Shows the memory lend_back_buffer lent as it is, or copies a buffer of the screen's size in
// `order` into the texture; then waits for the display's next refresh.
void present_frame(const std::uint32_t* pixels, PixelOrder order);
// Destroys the screen and the window.
void release_window();

}  // namespace platform::desktop
