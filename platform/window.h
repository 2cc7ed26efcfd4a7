// The intro's window and its presented screen: a borderless window centred on the primary
// screen, a back buffer presented stretched to the window's inner size once per display refresh,
// and the normal/maximised state asked for every frame. Main thread only.
#pragma once
#include <cstdint>

namespace platform {

// Opens a borderless window of the given inner size (clamped to the primary screen) with an
// empty title, centred on the primary screen and shown at once. False when no window can be had;
// everything below then does nothing (presentation still keeps the frame rate).
bool open_window(int width, int height);

// A streaming back buffer of the given size presented stretched, aspect ratio not kept.
bool open_windowed_screen(int width, int height);

enum class WindowShow { normal, maximised };

// Brings the window to the state asked for only when it does not hold already (asked every
// frame). Back to normal puts the window at its centred place with its opened size.
void show_window(WindowShow show);

// Shows a buffer of 32-bit pixels 0x00BBGGRR (red in the low byte) of the screen's size and
// waits for the display's next refresh.
void present_frame(const std::uint32_t* pixels);

// The window's current inner size (for tests and tools).
void window_size(int& width, int& height);

// Destroys the screen and the window.
void release_window();

}  // namespace platform
