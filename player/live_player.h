// Live playback: the module through the stream output on a host's sound device, exactly as the
// intro plays its music (at the rate and with the interpolation the handle renders), with a
// one-line status on a terminal (p shows the pattern view under it) and q, Escape or Ctrl-C to
// stop. The output pulls from the status tap, which renders the song through the library (narrowed
// there as the handle was set). The main thread reads the device's play position and shows what
// the tap recorded for the tick being heard.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "audio/sound_source.h"
#include "audio/status_tap.h"
#include "fc14/fc14.h"
#include "platform/host.h"
#include "player/module_handle.h"
#include "player/status_line.h"

namespace player {

struct LiveOptions {
  bool bounded = false;             // stop after `stop_ticks`, else play until asked to quit
  std::uint64_t stop_ticks = 0;     // song ticks to play when bounded
  bool status = false;              // draw the status line on `err`
  std::uint32_t rate = FC14_SAMPLE_RATE;  // the device's: the one the handle renders at
};

// What a player adds to live playback besides the sound (watch mode: its rebuilds), asked on the
// main thread between two looks at the heard tick.
struct LiveNote {
  std::string log;     // lines printed once above the status line, when not empty
  std::string status;  // shown instead of the status line while not empty
  std::optional<SongFacts> song;  // the song's facts from now on, when they change
  // A tick from which the output renders again what its ring holds, for a change of the song to
  // be heard from there rather than after what was rendered ahead.
  std::optional<std::uint64_t> rewrite_tick;
};
using LiveStep = std::function<LiveNote(const audio::StatusTap::Heard& heard)>;

// The song a live player plays: the source the tap renders, how the tap takes its snapshot, the
// song's facts for the status line, and the player's step with how often to take it (0: no step).
struct LiveSong {
  audio::SoundSource* source = nullptr;
  audio::StatusTap::Take take = nullptr;
  void* context = nullptr;
  SongFacts facts;
  LiveStep step;
  int step_ms = 0;
  // The module whose patterns the pattern view shows (p toggles it on a terminal); none: no view.
  std::function<const fc14_module*()> rows_module;
};

constexpr int exit_no_device = 1;

// The keys of live playback, in the keys a terminal session gives (platform/terminal.h): true when
// they hold q, Q or Escape, which ask to quit.
bool keys_ask_to_quit(std::string_view keys);
// Presses of p or P, which toggle the pattern view, in `keys`.
int view_key_presses(std::string_view keys);

// Plays an open module from its start (where fc14_start_at placed it) until the user quits, a
// signal arrives or `stop_ticks` have been heard; stops the output and the refill thread before
// it returns. 0, or exit_no_device (and nothing said: the program says it in its own words) when
// the host's sound device cannot be opened or cannot start playing. The handle is closed once
// playback is over, or left to the process's end when the refill thread does not end and may
// still render it.
int play_live(ModuleHandle module, const LiveOptions& options, platform::SoundHost& host,
              std::FILE* err);
// The same for any song: `song` (its source and whatever the step uses) must outlive the refill
// thread; false in `*released` when that thread did not end, and the song must then be left to
// the process's end.
int play_live_song(const LiveSong& song, const LiveOptions& options, platform::SoundHost& host,
                   std::FILE* err, bool* released);

}  // namespace player
