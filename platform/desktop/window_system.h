// Internal to the desktop host: the one SDL window, its renderer and streaming texture, shared by
// the window, screen and input files, which define the host's calls of their concern. Includes
// SDL; nothing outside platform/desktop includes this. Main thread only.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/desktop/pacing.h"

namespace platform::desktop::detail {

struct WindowSystem {
  bool video_ready = false;
  SDL_Window* window = nullptr;
  int normal_x = 0, normal_y = 0;           // the centred place of the normal window
  int normal_width = 0, normal_height = 0;  // 640x480, or less on a smaller screen
  int settle_frames = 0;  // frames to let the window manager finish a change we asked for
  int map_requested_frames = 0;  // frames the window has been waiting to be mapped

  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  Uint32 texture_format = 0;
  int buffer_width = 0, buffer_height = 0;
  std::uint32_t* lent = nullptr;  // the texture's memory while locked for a frame drawn in place
  bool texture_kept = false;      // the texture's memory keeps what was drawn into it (software)
  FramePacer pacer;         // used when the presentation does not wait for a real retrace
  bool trust_vsync = false;  // the renderer's presentation blocks for a real retrace (so far)
  int measured_frames = 0;
  std::int64_t measure_start_ns = 0;
};

WindowSystem& window_system();

// SDL's video subsystem, started once; signals keep their default meaning (SIGINT and SIGTERM
// end the process rather than becoming a quit request nobody acts on).
bool ensure_video();

// Destroys the screen and the window.
void release_window();
// Closes the connection used for the global key state.
void release_input();

// From now on a broken connection to the X server ends the process at once with one line and
// exit code 1 (display_lost.cpp).
void end_process_when_display_lost();

}  // namespace platform::desktop::detail
