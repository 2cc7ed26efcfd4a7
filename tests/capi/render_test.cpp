// The library's sound is the song's own: byte for byte the replayer and mixer rendered directly,
// however the render is split into calls, from any start entry, narrowed or not; two handles on
// two threads at once each give their own exact sound; a seek lands where the render would be.
// Another output is the listening mixer's sound, with the same guarantees.
#include <thread>

#include "tests/capi/capi_fixtures.h"

namespace fc14::test {
namespace {

using namespace replayer::test;

TEST(LibraryRender, EqualsTheSongHoweverItIsSplit) {
  const Bytes image = plain_song();
  const std::size_t frames = plain_song_ticks * FC14_TICK_FRAMES + 1'000;  // past the wrap
  const Bytes expected = song_render(image, 0, frames);
  for (const std::size_t piece : {std::size_t{1}, std::size_t{881}, std::size_t{882},
                                  std::size_t{8'820}, frames}) {
    SCOPED_TRACE(piece);
    Handle h(image);
    EXPECT_TRUE(library_render(h.m, frames, piece) == expected);
  }
}

TEST(LibraryRender, StartsAtAnEntryAndNarrowsTheStereo) {
  const Bytes image = speed_change_song();
  struct Case {
    std::uint32_t entry;
    int stereo;
  };
  for (const Case c : {Case{0, 0}, Case{2, 100}, Case{3, 60}}) {
    SCOPED_TRACE(testing::Message() << "entry " << c.entry << ", stereo " << c.stereo);
    Handle h(image);
    ASSERT_EQ(fc14_start_at(h.m, c.entry), FC14_OK);
    ASSERT_EQ(fc14_set_stereo(h.m, c.stereo), FC14_OK);
    EXPECT_TRUE(library_render(h.m, 30'000) == song_render(image, c.entry, 30'000, c.stereo));
  }
}

TEST(LibraryRender, TwoHandlesOnTwoThreadsEachGiveTheirOwnSound) {
  const Bytes a = plain_song(), b = early_end_song();
  const std::size_t frames = 200 * FC14_TICK_FRAMES;
  const Bytes expected_a = song_render(a, 0, frames), expected_b = song_render(b, 0, frames, 40);
  ASSERT_NE(expected_a, expected_b);
  for (int round = 0; round < 3; ++round) {
    Handle ha(a), hb(b);
    ASSERT_EQ(fc14_set_stereo(hb.m, 40), FC14_OK);
    Bytes got_a, got_b;
    std::thread ta([&] { got_a = library_render(ha.m, frames, 441); });
    std::thread tb([&] { got_b = library_render(hb.m, frames, 512); });
    ta.join();
    tb.join();
    EXPECT_TRUE(got_a == expected_a) << "round " << round;
    EXPECT_TRUE(got_b == expected_b) << "round " << round;
  }
}

TEST(LibrarySeek, LandsWhereTheRenderWouldBeForwardAndBack) {
  const Bytes image = speed_change_song();
  const std::size_t frames = 120'000;
  const Bytes whole = song_render(image, 1, frames);
  Handle h(image);
  ASSERT_EQ(fc14_start_at(h.m, 1), FC14_OK);
  for (const std::uint64_t at : {std::uint64_t{50'000}, std::uint64_t{50'001}, std::uint64_t{7},
                                 std::uint64_t{0}, std::uint64_t{100'000}}) {
    SCOPED_TRACE(at);
    ASSERT_EQ(fc14_seek(h.m, at), FC14_OK);
    fc14_status s{};
    ASSERT_EQ(fc14_get_status(h.m, &s), FC14_OK);
    EXPECT_EQ(s.frames, at);
    const Bytes next = library_render(h.m, 10'000, 999);
    EXPECT_TRUE(std::equal(next.begin(), next.end(), whole.begin() + at * FC14_FRAME_BYTES));
  }
}

TEST(LibraryOutput, ExactIsTodaysSoundAndOtherOutputsTheListeningMixers) {
  const Bytes image = speed_change_song();
  struct Case {
    std::uint32_t rate;
    fc14_interpolation q;
  };
  const Case cases[] = {{44'100, FC14_INTERPOLATION_EXACT},
                        {48'000, FC14_INTERPOLATION_SMOOTH},
                        {22'050, FC14_INTERPOLATION_LINEAR},
                        {44'100, FC14_INTERPOLATION_SMOOTH},
                        {96'003, FC14_INTERPOLATION_SMOOTH}};
  for (const Case c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, interpolation " << c.q);
    const std::size_t frames = 2 * c.rate;
    const Bytes expected =
        c.q == FC14_INTERPOLATION_EXACT
            ? song_render(image, 1, frames, 60)
            : listening_render(image, 1, frames, c.rate,
                               static_cast<audio::Interpolation>(c.q), 60);
    Handle h(image);
    ASSERT_EQ(fc14_start_at(h.m, 1), FC14_OK);
    ASSERT_EQ(fc14_set_stereo(h.m, 60), FC14_OK);
    library_render(h.m, 5'000);  // the output restarts the song from the start entry
    ASSERT_EQ(fc14_set_output(h.m, c.rate, c.q), FC14_OK);
    EXPECT_TRUE(library_render(h.m, frames, 999) == expected);
    // A seek lands where the render would be, forward and back.
    for (const std::uint64_t at : {std::uint64_t{frames * 3 / 4 + 1}, std::uint64_t{3}}) {
      ASSERT_EQ(fc14_seek(h.m, at), FC14_OK);
      const Bytes next = library_render(h.m, 4'000, 777);
      EXPECT_TRUE(std::equal(next.begin(), next.end(), expected.begin() + at * FC14_FRAME_BYTES))
          << "after a seek to " << at;
    }
  }
}

}  // namespace
}  // namespace fc14::test
