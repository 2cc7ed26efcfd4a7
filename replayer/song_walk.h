// Where a song starts and how long it runs, found by walking its row steps on a copy of a loaded
// state: placing the song at a chosen sequence entry, and the length of one or more passes with
// the notes each voice starts on the way. A pass ends when the song moves on from its last
// sequence entry and wraps to entry 0. The state given is never changed, except by
// start_at_entry and walk_song_through. Caller's thread (a tool's main thread; never the
// rendering thread).
#pragma once
#include <array>
#include <cstdint>

#include "audio/channels.h"
#include "replayer/replayer_state.h"

namespace replayer {

// The speed the song has when it reaches `entry` played from the start: the last nonzero speed
// byte of entries 0 to `entry`, or the default when all are 0.
std::uint8_t speed_at_entry(const ReplayerState& state, std::uint32_t entry);

// Makes the first tick of a freshly loaded song a row step that lands on `entry` (below
// seq_count), with the speed the song would have there, so every voice takes its part of that
// entry and plays its first row. Entry 0 leaves the song as the loader prepared it.
void start_at_entry(ReplayerState& state, std::uint32_t entry);

struct SongWalk {
  std::uint64_t ticks = 0;  // from the first tick up to (not including) the ending wrap
  bool wrapped = false;     // false: the walk hit its bound before the song wrapped
  // Notes started per voice with an instrument the module has (number 0 to vol_count - 1), up to
  // the row step of the ending wrap, where the voices from the one that wraps on are not counted.
  std::array<std::uint32_t, voice_count> notes{};
};

// Walks from the first tick of `state` (as prepared by the loader and start_at_entry) until the
// song has wrapped from its last entry to entry 0 `passes` times; the tick of the last wrap is
// not counted, so each pass ends just before the first row of entry 0 is heard again. Every entry
// lasts at most 32 rows of at most 255 ticks, so a pass is always found; the walk still stops
// after a fixed number of row steps per pass.
SongWalk walk_song(const ReplayerState& state, std::uint32_t passes = 1);
// The same walk on `scratch` itself (no copy), which it leaves wherever the walk ended.
SongWalk walk_song_through(ReplayerState& scratch, std::uint32_t passes = 1);

}  // namespace replayer
