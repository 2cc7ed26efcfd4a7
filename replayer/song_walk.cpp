// Song start and song walk (see song_walk.h). The walk runs the sequencer's own row steps on a copy
// of the state with a scratch mixer, jumping from one row step to the next: modulation never moves
// the song, so the sequence positions come out exactly as in playback, at a few microseconds per
// entry.
#include "replayer/song_walk.h"

#include <memory>

#include "replayer/sequencer.h"

namespace replayer {

namespace {

// The row a voice's step has just read starts a note with an instrument of the module.
bool started_known_instrument(const ReplayerState& s, const Voice& v) {
  const std::uint32_t row = v.pattern + v.row_pos - row_bytes;
  if ((pattern_byte(s, row) & note_mask) == 0) return false;
  const auto k = static_cast<std::int8_t>((pattern_byte(s, row + 1) & info_instrument) +
                                          v.sound_transpose);
  return k >= 0 && k < s.vol_count;
}

}  // namespace

std::uint8_t speed_at_entry(const ReplayerState& s, std::uint32_t entry) {
  std::uint8_t speed = starting_speed(s.sequences[0][entry_speed_at]);
  for (std::uint32_t e = 1; e <= entry && e < max_sequence_entries; ++e)
    if (s.sequences[e][entry_speed_at] != 0) speed = s.sequences[e][entry_speed_at];
  return speed;
}

void start_at_entry(ReplayerState& s, std::uint32_t entry) {
  if (entry == 0 || entry >= s.seq_count) return;
  // The first row step advances the song by one entry and takes that entry's own speed byte
  // when it has one; the speed set here holds where it has none.
  s.song_pos = entry - 1;
  s.speed = speed_at_entry(s, entry);
  s.tick_countdown = 1;
}

SongWalk walk_song(const ReplayerState& state, std::uint32_t passes) {
  if (passes == 0 || state.seq_count == 0) return {};
  return walk_song_through(*std::make_unique<ReplayerState>(state), passes);
}

SongWalk walk_song_through(ReplayerState& scratch, std::uint32_t passes) {
  SongWalk result;
  if (passes == 0 || scratch.seq_count == 0) return result;
  ReplayerState* const s = &scratch;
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
    for (int v = 0; v < voice_count; ++v) {
      const bool advanced_before = advanced;
      Voice& voice = s->voices[v];
      voice_row_step(*s, *mixer, voice, advanced);
      if (advanced && !advanced_before && before + 1 == s->seq_count && ++wraps == passes) {
        result.ticks = tick - 1;
        result.wrapped = true;
        return result;
      }
      if (started_known_instrument(*s, voice)) ++result.notes[v];
    }
  }
  result.ticks = tick;
  return result;
}

}  // namespace replayer
