// What a player shows (fcplay on a terminal, the pages under their buttons): the one-line status
// of live playback (sequence entry and row, speed, time heard and song length, a level meter per
// voice), fitted to a terminal's width when asked, and the progress bar of a render. Pure
// formatting; the caller decides when and whether to print.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "fc14/fc14.h"

namespace player {

// mm:ss.t of a time in song ticks (50 per second), tenths truncated.
std::string clock_text(std::uint64_t ticks);

// What a player knows of the song as a whole: its sequence entries and the ticks of one pass
// from the entry playback began at.
struct SongFacts {
  std::uint32_t entries = 0;
  std::uint64_t pass_ticks = 0;
};

// What the status line shows: where the song is heard (the library's status: entry, voice 0's
// row, speed, each voice's level), the song's facts, and the ticks heard so far.
struct StatusInfo {
  fc14_status heard{};
  SongFacts song;
  std::uint64_t elapsed_ticks = 0;
};

constexpr int meter_width = 6;
// Columns a line may take on a terminal of `columns`: all but the last, where a terminal would
// wrap (80 when the width is not known).
std::size_t usable_columns(int columns);

// One line without a line end, at most 79 columns wide.
std::string status_line(const StatusInfo& info);
// The same within `columns` (see usable_columns): the meters go first, then the pass's length,
// then the words ("3/24 17 00:12.2"), then the end of the line.
std::string status_line(const StatusInfo& info, int columns);
// A message in place of the status line within `columns`: cut at its start ("..." and the rest),
// so that the end of a long path and the message after it stay.
std::string fit_message(const std::string& message, int columns);

// "[#####.....]  45%" with the share of `done` in `total`, 30 marks wide.
std::string progress_bar(std::uint64_t done, std::uint64_t total);

}  // namespace player
