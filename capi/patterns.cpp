// A voice's pattern at a sequence entry, read through the format's row reader from the tables
// the loader filled. Any thread that may read the handle.
#include <span>

#include "capi/module_handle.h"
#include "replayer/module_format.h"

extern "C" {

fc14_result fc14_get_pattern(const fc14_module* module, std::uint32_t entry, std::uint32_t voice,
                             fc14_pattern* pattern) {
  using namespace replayer;
  if (module == nullptr || pattern == nullptr || voice >= voice_count ||
      entry >= module->song.replayer.seq_count)
    return FC14_ERROR_ARGUMENT;
  const ReplayerState& s = module->song.replayer;
  const std::uint8_t* step = s.sequences[entry] + sequence_voice_bytes * voice;
  *pattern = {};
  pattern->pattern = step[0];
  pattern->note_transpose = static_cast<std::int8_t>(step[1]);
  pattern->sound_transpose = static_cast<std::int8_t>(step[2]);
  const std::uint32_t at = step[0] * entry_bytes;
  const std::span<const std::uint8_t, entry_bytes> bytes(s.patterns + at, entry_bytes);
  const std::uint8_t next_info = pattern_byte(s, at + entry_bytes + 1);
  bool ended = false;
  for (std::uint32_t r = 0; r < rows_per_pattern; ++r) {
    const RowMeaning m = read_row(bytes, r, next_info);
    ended = ended || m.ends;
    fc14_row& out = pattern->rows[r];
    out.played = ended ? 0 : 1;
    if (ended) continue;
    out.note = m.note;
    out.instrument = m.instrument;
    out.portamento = m.porta_on ? 1 : m.porta_off ? 2 : 0;
    out.porta_value = m.porta_value;
  }
  return FC14_OK;
}

}  // extern "C"
