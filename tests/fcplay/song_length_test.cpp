// The length of a pass of the song (the row steps alone, checked against real playback), the
// start at a chosen entry, and a pass that only the search bound ends.
#include <gtest/gtest.h>

#include "tests/fcplay/song_fixtures.h"
#include "tools/fcplay/song_length.h"

namespace fcplay::test {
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

TEST(SongLength, FixturePassesMatchTheWorkedLengthsAndRealPlayback) {
  for (const SongCase& c : songs) {
    SCOPED_TRACE(c.name);
    const auto state = loaded(c.make());
    const SongLength one = song_length(*state);
    EXPECT_TRUE(one.wrapped);
    EXPECT_EQ(one.ticks, c.ticks);
    EXPECT_EQ(one.ticks, played_ticks(*state, 1));
    // Later passes can differ from the first (a voice may be mid-pattern at the wrap), so the
    // length of three passes is compared with playback rather than with 3 x one pass.
    EXPECT_EQ(song_length(*state, 3).ticks, played_ticks(*state, 3));
  }
  EXPECT_EQ(song_length(*loaded(plain_song()), 2).ticks, 2 * plain_song_ticks);
}

TEST(SongLength, StartAtAnEntryTakesTheSpeedTheSongHasThere) {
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
    EXPECT_EQ(song_length(*s).ticks, c.ticks);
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

TEST(SongLength, NoPassesOrNoSongGiveZero) {
  const auto state = loaded(plain_song());
  EXPECT_EQ(song_length(*state, 0).ticks, 0u);
  auto empty = std::make_unique<ReplayerState>();
  EXPECT_FALSE(song_length(*empty).wrapped);
}

TEST(SongLength, LongestPossibleSongStillEnds) {
  // 256 entries of full patterns at speed 255: the longest pass any module can have.
  ModuleSpec m = basic_module();
  m.patterns = {full_pattern()};
  m.sequences.assign(256, sequence_entry({0, 0, 0, 0}, 255));
  const auto state = loaded(write_module(m));
  const SongLength one = song_length(*state);
  EXPECT_TRUE(one.wrapped);
  EXPECT_EQ(one.ticks, 256u * 32 * 255);
}

}  // namespace
}  // namespace fcplay::test
