// Song start and pass length (see song_length.h). The search copies the state and runs only the
// row steps, jumping from one row step to the next: modulation never moves the song, so the
// sequence positions come out exactly as in playback, at a few microseconds per entry.
#include "tools/fcplay/song_length.h"

#include <memory>

#include "audio/channels.h"
#include "replayer/sequencer.h"

namespace fcplay {

namespace {
constexpr std::uint8_t default_speed = 3;
constexpr std::uint32_t speed_byte = 12;
constexpr std::uint32_t rows_per_pattern = replayer::pattern_end_offset / 2;
}  // namespace

std::uint8_t speed_at_entry(const replayer::ReplayerState& s, std::uint32_t entry) {
  std::uint8_t speed = default_speed;
  for (std::uint32_t e = 0; e <= entry && e < replayer::max_sequence_entries; ++e)
    if (s.sequences[e][speed_byte] != 0) speed = s.sequences[e][speed_byte];
  return speed;
}

void start_at_entry(replayer::ReplayerState& s, std::uint32_t entry) {
  if (entry == 0 || entry >= s.seq_count) return;
  // The first row step advances the song by one entry and takes that entry's own speed byte
  // when it has one; the speed set here holds where it has none.
  s.song_pos = entry - 1;
  s.speed = speed_at_entry(s, entry);
  s.tick_countdown = 1;
}

SongLength song_length(const replayer::ReplayerState& state, std::uint32_t passes) {
  SongLength result;
  if (passes == 0 || state.seq_count == 0) return result;
  auto s = std::make_unique<replayer::ReplayerState>(state);
  auto mixer = std::make_unique<audio::MixerState>();
  audio::mixer_reset(*mixer);

  // An entry lasts at most 32 row steps (every voice's pattern ends within 32 rows, and the first
  // pattern end moves the song on), so a pass takes at most (entries + 1) x 32 row steps.
  const std::uint64_t max_row_steps =
      std::uint64_t{passes} * (s->seq_count + 1) * (rows_per_pattern + 1);
  std::uint64_t tick = 0;  // ticks elapsed, the coming row step's tick included once added
  std::uint32_t wraps = 0;
  for (std::uint64_t step = 0; step < max_row_steps; ++step) {
    tick += s->tick_countdown == 0 ? 256 : s->tick_countdown;  // an 8-bit countdown from 0 wraps
    s->tick_countdown = s->speed;
    const std::uint32_t before = s->song_pos;
    bool advanced = false;
    for (replayer::Voice& v : s->voices) replayer::voice_row_step(*s, *mixer, v, advanced);
    if (advanced && before + 1 == s->seq_count && ++wraps == passes) {
      result.ticks = tick - 1;
      result.wrapped = true;
      return result;
    }
  }
  result.ticks = tick;
  return result;
}

}  // namespace fcplay
