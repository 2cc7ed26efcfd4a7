// Where a song starts and how long it runs: placing a loaded song at a chosen sequence entry
// (--from), and the length of a pass, found by running the row steps alone on a copy of the
// state. A pass ends when the song moves on from the last sequence entry and wraps to entry 0.
// Main thread only; the state given is never changed, except by start_at_entry.
#pragma once
#include <cstdint>

#include "replayer/replayer_state.h"

namespace fcplay {

constexpr std::uint32_t ticks_per_second = 50;

// The speed the song has when it reaches `entry` played from the start: the last nonzero speed
// byte of entries 0 to `entry`, or 3 when all are 0.
std::uint8_t speed_at_entry(const replayer::ReplayerState& state, std::uint32_t entry);

// Makes the first tick of a freshly loaded song a row step that lands on `entry` (below
// seq_count), with the speed the song would have there, so every voice takes its part of that
// entry and plays its first row. Entry 0 leaves the song as the loader prepared it.
void start_at_entry(replayer::ReplayerState& state, std::uint32_t entry);

struct SongLength {
  std::uint64_t ticks = 0;  // from the first tick up to (not including) the ending wrap
  bool wrapped = false;     // false: the search hit its bound before the song wrapped
};

// Ticks from the first tick of `state` (as prepared by the loader and start_at_entry) until the
// song has wrapped from its last entry to entry 0 `passes` times; the tick of the last wrap
// itself is not counted, so each pass ends just before the first row of entry 0 is heard again.
// Every entry lasts at most 32 rows of at most 255 ticks, so a pass is always found; the search
// still stops after a fixed number of row steps per pass.
SongLength song_length(const replayer::ReplayerState& state, std::uint32_t passes = 1);

// Seconds, to the tick, of a length in ticks.
inline double ticks_to_seconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) / ticks_per_second;
}

}  // namespace fcplay
