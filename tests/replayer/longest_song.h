// The longest song a module can hold, sounding all the way: 256 entries of 32 rows at speed 255
// (163.2 s an entry, a pass of 11.6 hours), every row starting a note on every voice (a short
// looping waveform with vibrato), the voices spread from the lowest pitch to the highest, so that
// every channel wraps its loop and moves its rate on every tick. For the seek's and the song
// swap's worst cases, in tests and benchmarks (no test framework needed).
#pragma once
#include <cstdint>
#include <vector>

#include "replayer/module_writer.h"
#include "tests/replayer/module_builders.h"

namespace replayer::test {

constexpr std::uint32_t longest_entry_ticks = rows_per_pattern * 255;       // 8,160
constexpr std::uint64_t longest_pass_ticks = 256ull * longest_entry_ticks;  // 2,088,960

inline std::vector<std::uint8_t> longest_sounding_song() {
  ModuleSpec m;
  Block64 pattern{};
  for (std::uint32_t r = 0; r < rows_per_pattern; ++r)
    set_row(pattern, r, {static_cast<std::uint8_t>(1 + r % 48), 0});
  m.patterns = {pattern};
  m.sequences.assign(256, sequence_entry({0, 0, 0, 0}, 255, {0, 12, 24, 60}));
  m.freq_seqs = {block({cmd_start_slot, 10, 0, cmd_end})};
  m.vol_seqs = {block({1, 0, 3, 8, 0, 64, 48, cmd_end})};
  m.waveforms[0].length_byte = 8;
  for (int i = 0; i < 16; ++i)
    m.waveforms[0].data.push_back(static_cast<std::int8_t>(i * 16 - 120));
  return write_module(m);
}

}  // namespace replayer::test
