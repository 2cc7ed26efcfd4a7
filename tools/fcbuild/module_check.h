// Checks on a finished module: the limits within which the replayer loads a module faithfully,
// and a dry run of the song's row steps that measures how long it plays before it returns to its
// first entry.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "replayer/module_writer.h"

namespace fcbuild {

// Why the image is outside the loadable limits, or an empty string when it is fine.
std::string check_image(const std::vector<std::uint8_t>& image);

struct SongPass {
  std::uint32_t ticks = 0;     // ticks from the first row step until song_pos wraps to 0
  std::array<int, 4> notes{};  // notes started per voice with an instrument that exists
};

// Runs the sequencer's row steps (pattern ends, early ends, speed changes) over one pass of the
// song. `max_ticks` bounds the run; a song that never wraps reports max_ticks.
SongPass run_song(const replayer::ModuleSpec& spec, std::uint32_t max_ticks = 50 * 3600);

}  // namespace fcbuild
