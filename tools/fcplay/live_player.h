// Live playback: the module through the stream output on the default sound device, exactly as the
// intro plays its music, with a one-line status on a terminal and q, Escape or Ctrl-C to stop.
// The refill thread publishes what it renders through a tap on the frame hook (plain integers in
// atomics, no locks); the main thread reads the device's play position and shows the state of
// the frame being heard.
#pragma once
#include <cstdint>
#include <cstdio>
#include <span>

#include "audio/sound_backend.h"

namespace fcplay {

struct LiveOptions {
  std::uint32_t from = 0;           // first sequence entry
  bool bounded = false;             // stop after `stop_ticks`, else play until asked to quit
  std::uint64_t stop_ticks = 0;     // song ticks to play when bounded
  std::uint64_t length_ticks = 0;   // one pass of the song, shown in the status
  int stereo = 100;                 // see blend_stereo
  bool status = false;              // draw the status line on `err`
};

constexpr int exit_no_device = 1;

// Plays a checked module image until the user quits, a signal arrives or `stop_ticks` have been
// heard; stops the output and the refill thread before it returns. 0, or exit_no_device with one
// line on `err` when no sound device can be opened.
int play_live(std::span<const std::uint8_t> image, const LiveOptions& options,
              audio::SoundBackend& backend, std::FILE* err);

}  // namespace fcplay
