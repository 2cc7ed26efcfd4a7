// The intro's main procedure in steps, on whatever host it runs: the start-up in its fixed order,
// one frame of the loop (draw, count down, read input, apply the Space toggle, present, test for
// the end), the Space key latch, the exit test and the shutdown. Main thread only.
#pragma once
#include <array>
#include <cstdint>

#include "canvas/canvas.h"
#include "intro/presentation.h"
#include "intro/tunnel.h"
#include "platform/host.h"

namespace intro {

// Entry k is 1 while a press of key k already reported by key_pressed_once is still held.
using KeyLatch = std::array<std::int8_t, 256>;

struct IntroState {
  canvas::Canvas canvas;
  TunnelTables tables;
  TunnelState tunnel;
  PagerState pager;
  KeyLatch key_latch{};
  std::int32_t maximised = 0;  // 0 normal window, 1 maximised
  std::int32_t mouse_ok = 0;   // this frame's examine_mouse result
  std::int32_t shown_page = -1;  // the page offset drawn by the last frame; -1 before the first
  HiddenPoints hidden;  // the raster points under the logo and page `hidden_page`
  std::int32_t hidden_page = -1;  // -1 before they are first found (in the first frame)
};

// Starts the music on the host (start_music, music.h); programs that draw frames nobody hears
// pass none.
using StartMusic = void (*)(platform::SoundHost& host);

// With no display at all the intro ends at once with exit code 1 (the host has said why).
void start_up(platform::Host& host, IntroState& state, StartMusic start_music);

// One frame; true when the exit test ends the loop (the frame has been presented).
bool run_frame(platform::Host& host, IntroState& state);

// True exactly once per press of the key: on the first frame it is seen down.
bool key_pressed_once(platform::Host& host, KeyLatch& latch, platform::Key key);

// Escape (tested first, always queried), or the left button in a frame whose mouse was read.
// A frame whose mouse could not be read does not end the intro.
bool exit_requested(platform::Host& host, std::int32_t mouse_ok);

// Releases the host's objects and ends the process with exit code 0; the music plays on until
// the process ends.
void shut_down(platform::Host& host);

}  // namespace intro
