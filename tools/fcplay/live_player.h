// Live playback: the module through the stream output on a sound device, exactly as the intro
// plays its music, with a one-line status on a terminal and q, Escape or Ctrl-C to stop. fcplay
// wires its own source chain: the song, then the status tap, then the stereo narrowing; the
// output pulls from the last. The main thread reads the device's play position and shows what
// the tap recorded for the frame being heard.
#pragma once
#include <cstdint>
#include <cstdio>
#include <span>

#include "platform/sound_device.h"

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
// line on `err` when the sound device cannot be opened or cannot start playing.
int play_live(std::span<const std::uint8_t> image, const LiveOptions& options,
              platform::SoundDevice& device, std::FILE* err);

}  // namespace fcplay
