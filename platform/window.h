// The intro's window and its presented screen: a borderless window centred on the primary
// screen, a back buffer presented stretched to the window's inner size once per display refresh,
// and the normal/maximised state asked for every frame. Main thread only.
#pragma once
#include <cstdint>

namespace platform {

enum class WindowOpen {
  opened,
  no_window,       // the display is there but gives no window
  no_display,      // no display can be reached at all (no X server)
  no_descriptors,  // the process is out of file descriptors, so no display could be reached
};

// Opens a borderless window of the given inner size (clamped to the primary screen) with an
// empty title, centred on the primary screen and shown at once. When no window can be had,
// everything below does nothing (presentation still keeps the frame rate).
WindowOpen open_window(int width, int height);

// A streaming back buffer of the given size presented stretched, aspect ratio not kept.
bool open_windowed_screen(int width, int height);

enum class WindowShow { normal, maximised };

// Brings the window to the state asked for only when it does not hold already (asked every
// frame). Back to normal puts the window at its centred place with its opened size.
void show_window(WindowShow show);

// The memory of the next frame, where the screen can lend it: the presented texture itself,
// locked until present_frame, so the frame is drawn in place and needs no copy. Null pixels when
// it cannot (no screen, a lock that fails, rows that are not exactly one buffer row apart).
struct BackBuffer {
  std::uint32_t* pixels = nullptr;
  bool red_high = false;  // pixels 0x00RRGGBB; otherwise 0x00BBGGRR
  // The same memory, lent again, still holds the last frame drawn into it: true where the
  // texture is the renderer's own picture in memory (the software renderer), which nothing else
  // writes; other renderers promise nothing.
  bool kept = false;
};
BackBuffer lend_back_buffer();

// Shows the frame and waits for the display's next refresh. `pixels` is the memory that
// lend_back_buffer lent, shown as it is, or a buffer of the screen's size of 32-bit pixels
// 0x00BBGGRR (red in the low byte), copied into the texture.
void present_frame(const std::uint32_t* pixels);

// Destroys the screen and the window.
void release_window();

}  // namespace platform
