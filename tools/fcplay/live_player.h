// Live playback: the module through the stream output on a host's sound device, exactly as the
// intro plays its music (at the rate and with the interpolation the handle renders), with a
// one-line status on a terminal and q, Escape or Ctrl-C to stop. The output pulls from the status
// tap, which renders the song through the library (narrowed there as the handle was set). The main
// thread reads the device's play position and shows what the tap recorded for the tick being heard.
#pragma once
#include <cstdint>
#include <cstdio>

#include "fc14/fc14.h"
#include "platform/host.h"
#include "tools/fcplay/module_handle.h"

namespace fcplay {

struct LiveOptions {
  bool bounded = false;             // stop after `stop_ticks`, else play until asked to quit
  std::uint64_t stop_ticks = 0;     // song ticks to play when bounded
  std::uint64_t length_ticks = 0;   // one pass of the song, shown in the status
  bool status = false;              // draw the status line on `err`
  std::uint32_t rate = FC14_SAMPLE_RATE;  // the device's: the one the handle renders at
};

constexpr int exit_no_device = 1;

// Plays an open module from its start (where fc14_start_at placed it) until the user quits, a
// signal arrives or `stop_ticks` have been heard; stops the output and the refill thread before
// it returns. 0, or exit_no_device with one line on `err` when the host's sound device cannot be
// opened or cannot start playing. The handle is closed once playback is over, or left to the
// process's end when the refill thread does not end and may still render it.
int play_live(ModuleHandle module, const LiveOptions& options, platform::SoundHost& host,
              std::FILE* err);

}  // namespace fcplay
