// The intro's main procedure in steps: the start-up in its fixed order, one frame of the loop
// (draw, count down, read input, apply the Space toggle, present, test for the end), the Space
// key latch and the exit test. Main thread only.
#pragma once
#include <array>
#include <cstdint>

#include "canvas/canvas.h"
#include "intro/host.h"
#include "intro/presentation.h"
#include "intro/tunnel.h"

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

// Starts the music; the capture tool passes none.
using MusicStart = void (*)();

void start_up(Host& host, IntroState& state, MusicStart start_music);

// One frame; true when the exit test ends the loop (the frame has been presented).
bool run_frame(Host& host, IntroState& state);

// True exactly once per press of the key: on the first frame it is seen down.
bool key_pressed_once(Host& host, KeyLatch& latch, int scan_code);

// Escape (tested first, always queried), or the left button in a frame whose mouse was read.
// A frame whose mouse could not be read does not end the intro.
bool exit_requested(Host& host, std::int32_t mouse_ok);

}  // namespace intro
