// Whole-song fixtures, built with the module writer: a plain song, one with speed changes and one
// whose voice 1 ends its pattern early, each with a pass length worked out by hand, and a helper
// that finds the same length by playing the song tick by tick, and the song's own sound. Used by
// the song walk's tests, the library's and fcplay's.
#pragma once
#include <memory>

#include "replayer/song.h"
#include "replayer/song_walk.h"
#include "tests/replayer/fixtures.h"

namespace replayer::test {

// A pattern that plays a note on its first row and then runs its 32 rows.
inline Block64 full_pattern(int note = 24) { return pattern_rows({row(note)}); }

// Three entries of full patterns at speed 4, the left voices (0, 3) on other notes than the right
// ones (1, 2): 3 x 32 rows x 4 ticks = 384 ticks.
inline std::vector<std::uint8_t> plain_song() {
  ModuleSpec m = basic_module();
  m.patterns = {full_pattern(24), full_pattern(36)};
  m.sequences = {sequence_entry({0, 1, 1, 0}, 4), sequence_entry({1, 0, 0, 1}),
                 sequence_entry({0, 1, 1, 0})};
  return write_module(m);
}
constexpr std::uint64_t plain_song_ticks = 3 * 32 * 4;

// Speeds 2, (0 keeps 2), 5, 3: 32 x (2 + 2 + 5 + 3) = 384 ticks.
inline std::vector<std::uint8_t> speed_change_song() {
  ModuleSpec m = basic_module();
  m.patterns = {full_pattern(24)};
  m.sequences = {sequence_entry({0, 0, 0, 0}, 2), sequence_entry({0, 0, 0, 0}, 0),
                 sequence_entry({0, 0, 0, 0}, 5), sequence_entry({0, 0, 0, 0}, 3)};
  return write_module(m);
}
constexpr std::uint64_t speed_change_song_ticks = 32 * (2 + 2 + 5 + 3);

// Voice 1's pattern in entry 0 ends at row 8, so the song moves to entry 1 on row step 9 while the
// other voices play on; on row step 33 voice 0 moves it to entry 2, and voice 1 (which took its
// entry-1 pattern on step 9) reaches its end on step 41 and wraps the song: 40 row steps of 3.
inline std::vector<std::uint8_t> early_end_song() {
  ModuleSpec m = basic_module();
  Block64 short_pattern = full_pattern(30);
  set_row(short_pattern, 8, pattern_end_row());
  m.patterns = {full_pattern(24), short_pattern};
  m.sequences = {sequence_entry({0, 1, 0, 0}, 3), sequence_entry({0, 0, 0, 0}),
                 sequence_entry({0, 0, 0, 0})};
  return write_module(m);
}
constexpr std::uint64_t early_end_song_ticks = 40 * 3;

// A freshly loaded state of `image`.
inline std::unique_ptr<ReplayerState> loaded(const std::vector<std::uint8_t>& image) {
  auto s = std::make_unique<ReplayerState>();
  EXPECT_EQ(player_load(*s, image), LoadError::none);
  return s;
}

// Ticks until the `passes`-th wrap of the song, found by playing it tick by tick. Songs of two
// entries or more: in a song of one entry a wrap cannot be told from staying on that entry.
inline std::uint64_t played_ticks(const ReplayerState& start, std::uint32_t passes) {
  auto s = std::make_unique<ReplayerState>(start);
  auto mixer = std::make_unique<audio::MixerState>();
  audio::mixer_reset(*mixer);
  s->initialised = s->playing = 1;
  std::uint32_t wraps = 0;
  for (std::uint64_t tick = 1; tick < 10'000'000; ++tick) {
    const std::uint32_t before = s->song_pos;
    replay_tick(*s, *mixer);
    if (s->song_pos == 0 && before + 1 == s->seq_count && ++wraps == passes) return tick - 1;
  }
  return 0;
}

// `samples` stereo samples (4 bytes each) of the song itself started at `entry`, rendered by the
// Song the intro plays: what every program's render must equal.
inline std::vector<std::uint8_t> song_pcm(const std::vector<std::uint8_t>& image,
                                          std::size_t samples, std::uint32_t entry = 0) {
  auto song = std::make_unique<Song>();
  EXPECT_EQ(song_start(*song, image), LoadError::none);
  start_at_entry(song->replayer, entry);
  std::vector<std::uint8_t> pcm(samples * 4);
  song->render(pcm);
  return pcm;
}

}  // namespace replayer::test
