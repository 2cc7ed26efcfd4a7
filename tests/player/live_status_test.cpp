// The status tap's snapshot of the library's status: what the live players show comes back from
// its 64 bits as it went in, up to the largest values a song has; and the song's facts from the
// entry a handle starts at.
#include "player/live_status.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "player/module_handle.h"
#include "tests/replayer/song_fixtures.h"

namespace player {
namespace {

TEST(LiveStatus, TheSnapshotKeepsWhereTheSongIsAndItsLevels) {
  const fc14_status cases[] = {
      {0, 0, 0, {0, 0, 0, 0}, 0},
      {255, 31, 255, {63, 63, 63, 63}, 0},
      {7, 12, 3, {1, 0, 62, 40}, 0},
  };
  for (const fc14_status& s : cases) {
    const fc14_status back = unpack_status(pack_status(s));
    EXPECT_EQ(back.entry, s.entry);
    EXPECT_EQ(back.row, s.row);
    EXPECT_EQ(back.speed, s.speed);
    EXPECT_TRUE(std::equal(back.levels, back.levels + FC14_VOICES, s.levels));
  }
  audio::StatusTap::Heard heard;
  heard.ticks = 99;
  heard.snapshot = pack_status(cases[2]);
  const StatusInfo info = heard_status(heard, {5, 640});
  EXPECT_EQ(info.heard.row, 12u);
  EXPECT_EQ(info.song.entries, 5u);
  EXPECT_EQ(info.song.pass_ticks, 640u);
  EXPECT_EQ(info.elapsed_ticks, 99u);
}

TEST(LiveStatus, TheFactsAreOnePassFromTheEntryAHandleStartsAt) {
  const auto image = replayer::test::speed_change_song();
  fc14_module* m = nullptr;
  ASSERT_EQ(fc14_open_memory(image.data(), image.size(), &m), FC14_OK);
  const player::ModuleHandle handle(m);
  fc14_info info{};
  ASSERT_EQ(fc14_get_info(m, &info), FC14_OK);
  EXPECT_EQ(facts_from_start(m).entries, info.sequence_entries);
  EXPECT_EQ(facts_from_start(m).pass_ticks, replayer::test::speed_change_song_ticks);
  ASSERT_EQ(fc14_start_at(m, info.sequence_entries - 1), FC14_OK);
  EXPECT_EQ(facts_from_start(m).entries, info.sequence_entries);
  EXPECT_EQ(facts_from_start(m).pass_ticks, 32u * 3) << "the last entry alone, at speed 3";
}

}  // namespace
}  // namespace player
