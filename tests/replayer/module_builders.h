// Modules written as plain data for the tests, the benchmarks, the fuzz targets' seeds and the
// measuring tools: a block from its first bytes, a pattern from its first rows, a sequence entry
// from its patterns, speed and transposes (for replayer::write_module). Any thread.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "replayer/module_format.h"

namespace replayer {

// A 64-byte block whose first bytes are given (at most 64), the rest zero.
inline Block64 block(std::initializer_list<int> bytes) {
  Block64 b{};
  std::size_t i = 0;
  for (const int v : bytes) {
    if (i == b.size()) break;
    b[i++] = static_cast<std::uint8_t>(v);
  }
  return b;
}

// A pattern whose rows 0, 1, ... are given (at most 32), the rest empty.
inline Block64 pattern_rows(std::initializer_list<PatternRow> rows) {
  Block64 b{};
  std::uint32_t i = 0;
  for (const PatternRow& r : rows) {
    if (i == rows_per_pattern) break;
    set_row(b, i++, r);
  }
  return b;
}

// One step of the song for the four voices.
inline SequenceEntry sequence_entry(std::array<std::uint8_t, voice_count> patterns,
                                    std::uint8_t speed = 0,
                                    std::array<std::int8_t, voice_count> note_transpose = {},
                                    std::array<std::int8_t, voice_count> sound_transpose = {}) {
  SequenceEntry e{};
  for (int v = 0; v < voice_count; ++v) {
    e[sequence_voice_bytes * v] = patterns[v];
    e[sequence_voice_bytes * v + 1] = static_cast<std::uint8_t>(note_transpose[v]);
    e[sequence_voice_bytes * v + 2] = static_cast<std::uint8_t>(sound_transpose[v]);
  }
  e[entry_speed_at] = speed;
  return e;
}

}  // namespace replayer
