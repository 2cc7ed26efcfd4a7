// The song walk: the length of a pass (the row steps alone, checked against real playback), the
// notes each voice starts on the way, the start at a chosen entry, and the longest pass a module
// can have.
#include <gtest/gtest.h>

#include "replayer/song_walk.h"
#include "tests/replayer/song_fixtures.h"

namespace replayer::test {
namespace {

struct SongCase {
  const char* name;
  std::vector<std::uint8_t> (*make)();
  std::uint64_t ticks;
};

const SongCase songs[] = {
    {"plain", plain_song, plain_song_ticks},
    {"speed changes", speed_change_song, speed_change_song_ticks},
    {"early pattern end", early_end_song, early_end_song_ticks},
};

TEST(SongWalk, FixturePassesMatchTheWorkedLengthsAndRealPlayback) {
  for (const SongCase& c : songs) {
    SCOPED_TRACE(c.name);
    const auto state = loaded(c.make());
    const SongWalk one = walk_song(*state);
    EXPECT_TRUE(one.wrapped);
    EXPECT_EQ(one.ticks, c.ticks);
    EXPECT_EQ(one.ticks, played_ticks(*state, 1));
    // Later passes can differ from the first (a voice may be mid-pattern at the wrap), so the
    // length of three passes is compared with playback rather than with 3 x one pass.
    EXPECT_EQ(walk_song(*state, 3).ticks, played_ticks(*state, 3));
  }
  EXPECT_EQ(walk_song(*loaded(plain_song()), 2).ticks, 2 * plain_song_ticks);
}

// Voices 0 to 2 play 24, 26 with an instrument the module lacks, 28; voice 2's sound transpose of
// -1 takes every instrument out of range. Voice 3's pattern ends after two rows and wraps the song
// in the third row step, after the other voices have played their third rows.
TEST(SongWalk, CountsNotesWithAnInstrumentOfTheModuleUpToTheWrap) {
  ModuleSpec m = basic_module();
  m.patterns = {pattern_rows({row(24), row(26, 5), row(28), row(0x80)}),
                pattern_rows({row(24), row(24), pattern_end_row()})};
  m.sequences = {sequence_entry({0, 0, 0, 1}, 1, {}, {0, 0, -1, 0})};
  const auto state = loaded(write_module(m));
  const SongWalk one = walk_song(*state);
  EXPECT_EQ(one.ticks, 2u) << "row steps on ticks 1 and 2, the wrap on tick 3";
  EXPECT_EQ(one.notes, (std::array<std::uint32_t, 4>{2, 2, 0, 2}));
  EXPECT_EQ(walk_song(*loaded(plain_song())).notes, (std::array<std::uint32_t, 4>{3, 3, 3, 3}));
}

TEST(SongWalk, StartAtAnEntryTakesTheSpeedTheSongHasThere) {
  const auto base = loaded(speed_change_song());
  EXPECT_EQ(speed_at_entry(*base, 0), 2);
  EXPECT_EQ(speed_at_entry(*base, 1), 2) << "a zero speed byte keeps the speed before it";
  EXPECT_EQ(speed_at_entry(*base, 2), 5);

  struct FromCase {
    std::uint32_t entry;
    std::uint64_t ticks;
  };
  for (const FromCase c : {FromCase{0, speed_change_song_ticks}, FromCase{1, 32 * (2 + 5 + 3)},
                           FromCase{2, 32 * (5 + 3)}, FromCase{3, 32 * 3}}) {
    SCOPED_TRACE(c.entry);
    auto s = std::make_unique<ReplayerState>(*base);
    start_at_entry(*s, c.entry);
    EXPECT_EQ(walk_song(*s).ticks, c.ticks);
    EXPECT_EQ(played_ticks(*s, 1), c.ticks);
    // The first tick is a row step on that entry: every voice takes its part of it.
    s->initialised = s->playing = 1;
    auto mixer = std::make_unique<audio::MixerState>();
    audio::mixer_reset(*mixer);
    replay_tick(*s, *mixer);
    EXPECT_EQ(s->song_pos, c.entry);
    EXPECT_EQ(s->voices[3].row_pos, 2u);
  }
  auto s = std::make_unique<ReplayerState>(*base);
  start_at_entry(*s, 4);  // past the last entry: nothing changes
  EXPECT_EQ(s->song_pos, base->song_pos);
}

TEST(SongWalk, NoPassesOrNoSongGiveZero) {
  const auto state = loaded(plain_song());
  EXPECT_EQ(walk_song(*state, 0).ticks, 0u);
  auto empty = std::make_unique<ReplayerState>();
  EXPECT_FALSE(walk_song(*empty).wrapped);
}

TEST(SongWalk, LongestPossibleSongStillEnds) {
  // 256 entries of full patterns at speed 255: the longest pass any module can have.
  ModuleSpec m = basic_module();
  m.patterns = {full_pattern()};
  m.sequences.assign(256, sequence_entry({0, 0, 0, 0}, 255));
  const auto state = loaded(write_module(m));
  const SongWalk one = walk_song(*state);
  EXPECT_TRUE(one.wrapped);
  EXPECT_EQ(one.ticks, 256u * 32 * 255);
}

}  // namespace
}  // namespace replayer::test
