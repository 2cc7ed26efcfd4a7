// Where a song is between ticks, as a player shows it: the sequence entry, voice 0's row in its
// pattern, the speed and each voice's level (its channel's volume while the channel sounds). Read
// on the rendering thread, or by whoever owns the song while nothing renders it.
#pragma once
#include <array>
#include <cstdint>

#include "replayer/song.h"

namespace replayer {

struct SongStatus {
  std::uint32_t entry = 0;  // song_pos: before the first tick, one below the start entry
  std::uint32_t row = 0;    // 0..31
  std::uint32_t speed = 0;  // ticks per row
  std::array<std::uint8_t, voice_count> levels{};  // 0..63
};

SongStatus song_status(const Song& song);

}  // namespace replayer
