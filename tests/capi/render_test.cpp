// The library's sound is the song's own: byte for byte the replayer and mixer rendered directly,
// however the render is split into calls, from any start entry, narrowed or not; two handles on
// two threads at once each give their own exact sound; a seek, near or far, lands where the
// render would be. Another output is the listening mixer's sound, with the same guarantees.
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "tests/capi/capi_fixtures.h"
#include "tests/replayer/longest_song.h"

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

// Far seeks, past the first passes: the library skips frames without mixing them and looks for the
// state the song comes back to, yet the sound and the status are a straight render's, for a song
// that repeats after its first pass, one that repeats after its second and one that does not come
// back within its first eight; forward, further, and back again; with the exact mixer and with the
// smooth one at 48,000 Hz.
TEST(LibrarySeek, FarSeeksLandWhereAStraightRenderIsWhetherTheSongRepeatsOrNot) {
  struct Case {
    const char* file;
    std::vector<std::uint64_t> at;  // frames, in the order sought
  };
  const std::string corpus = SOURCE_DIR "/fuzz/corpus/module/";
  const Case cases[] = {
      {"one_note.fc14", {3'000'001, 5'000'123, 2'999'999}},
      {"3a565057b9d0bfbf18385e562c929968ff50f1ea", {3'000'001, 5'000'123, 2'999'999}},
      {"2511bdb4d46b7896f3842d010a7d8532e811dabb", {3'000'001, 5'000'123, 2'999'999}},
      {"../../../assets/song.fc14", {10'000'001, 13'000'000, 9'500'000}},  // passes of 3,456 ticks
  };
  constexpr std::size_t window = 4'410;
  // At a listening rate a seek folds in frames of that rate.
  for (const std::uint32_t rate : {std::uint32_t{FC14_SAMPLE_RATE}, std::uint32_t{48'000}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(rate);
      const auto quality = rate == FC14_SAMPLE_RATE ? FC14_INTERPOLATION_EXACT
                                                    : FC14_INTERPOLATION_SMOOTH;
      SCOPED_TRACE(c.file);
      std::ifstream in(corpus + c.file, std::ios::binary);
      const Bytes image{std::istreambuf_iterator<char>(in), {}};
      ASSERT_FALSE(image.empty());
      // The straight render's sound and status at each point.
      std::map<std::uint64_t, std::pair<Bytes, fc14_status>> straight;
      Bytes discard(882 * FC14_FRAME_BYTES);
      for (const std::uint64_t p : c.at) {
        Handle reference(image);
        ASSERT_EQ(fc14_set_output(reference.m, rate, quality), FC14_OK);
        for (std::uint64_t done = 0; done < p;) {
          const std::uint64_t n = std::min<std::uint64_t>(882, p - done);
          ASSERT_EQ(fc14_render(reference.m, discard.data(), n), FC14_OK);
          done += n;
        }
        fc14_status s{};
        fc14_get_status(reference.m, &s);
        straight[p] = {library_render(reference.m, window), s};
      }
      Handle h(image);
      ASSERT_EQ(fc14_set_output(h.m, rate, quality), FC14_OK);
      for (const std::uint64_t at : c.at) {
        SCOPED_TRACE(at);
        ASSERT_EQ(fc14_seek(h.m, at), FC14_OK);
        fc14_status s{};
        ASSERT_EQ(fc14_get_status(h.m, &s), FC14_OK);
        const fc14_status& expected = straight[at].second;
        EXPECT_EQ(s.frames, at);
        EXPECT_EQ(s.entry, expected.entry);
        EXPECT_EQ(s.row, expected.row);
        EXPECT_EQ(s.speed, expected.speed);
        EXPECT_TRUE(std::equal(s.levels, s.levels + FC14_VOICES, expected.levels));
        EXPECT_TRUE(library_render(h.m, window, 1'000) == straight[at].first);
      }
    }
  }
}

// A far seek learns where the song repeats, in frames from its start entry at the output's rate;
// a new start entry or output makes another song of it, which the next far seek finds afresh.
TEST(LibrarySeek, ANewStartOrOutputForgetsWhereTheSongRepeats) {
  std::ifstream in(SOURCE_DIR "/assets/song.fc14", std::ios::binary);
  const Bytes image{std::istreambuf_iterator<char>(in), {}};
  constexpr std::uint64_t far = 10'000'001;  // past three passes of 3,456 ticks
  struct Change {
    std::uint32_t entry, rate;
  };
  for (const Change c : {Change{1, FC14_SAMPLE_RATE}, Change{0, 48'000}}) {
    SCOPED_TRACE(testing::Message() << "entry " << c.entry << " at " << c.rate << " Hz");
    const auto quality =
        c.rate == FC14_SAMPLE_RATE ? FC14_INTERPOLATION_EXACT : FC14_INTERPOLATION_SMOOTH;
    Handle fresh(image);
    ASSERT_EQ(fc14_start_at(fresh.m, c.entry), FC14_OK);
    ASSERT_EQ(fc14_set_output(fresh.m, c.rate, quality), FC14_OK);
    ASSERT_EQ(fc14_seek(fresh.m, far), FC14_OK);
    Handle h(image);
    ASSERT_EQ(fc14_seek(h.m, far), FC14_OK);  // the repeat from entry 0 at 44,100 Hz
    ASSERT_EQ(fc14_start_at(h.m, c.entry), FC14_OK);
    ASSERT_EQ(fc14_set_output(h.m, c.rate, quality), FC14_OK);
    ASSERT_EQ(fc14_seek(h.m, far), FC14_OK);
    EXPECT_TRUE(library_render(h.m, 4'410) == library_render(fresh.m, 4'410));
  }
}

// As far as a seek goes (2^32 frames: 54 hours at 22,050 Hz, 6.2 at 192,000) into the longest song
// a module holds, every channel sounding and its first pass 11.6 hours long: at every rate and
// interpolation the seek lands where a seek five seconds short of it and a straight render of
// those seconds land, in sound and in status. (How fast it gets there is measured in
// bench/fcplay_bench: BM_SeekToTheLimit.)
TEST(LibrarySeek, ToTheLimitLandsWhereARenderOfItsLastSecondsDoes) {
  const Bytes image = replayer::test::longest_sounding_song();
  struct Case {
    std::uint32_t rate;
    fc14_interpolation q;
  };
  for (const Case c : {Case{FC14_SAMPLE_RATE, FC14_INTERPOLATION_EXACT},
                       Case{22'050, FC14_INTERPOLATION_LINEAR},
                       Case{22'050, FC14_INTERPOLATION_SMOOTH},
                       Case{192'000, FC14_INTERPOLATION_SMOOTH}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, interpolation " << c.q);
    const std::uint64_t stretch = 5ull * c.rate;
    Handle rendered(image), sought(image);
    ASSERT_EQ(fc14_set_output(rendered.m, c.rate, c.q), FC14_OK);
    ASSERT_EQ(fc14_set_output(sought.m, c.rate, c.q), FC14_OK);
    ASSERT_EQ(fc14_seek(rendered.m, FC14_MAX_SEEK_FRAMES - stretch), FC14_OK);
    library_render(rendered.m, stretch, 1'111);
    ASSERT_EQ(fc14_seek(sought.m, FC14_MAX_SEEK_FRAMES), FC14_OK);
    fc14_status a{}, b{};
    ASSERT_EQ(fc14_get_status(rendered.m, &a), FC14_OK);
    ASSERT_EQ(fc14_get_status(sought.m, &b), FC14_OK);
    EXPECT_EQ(b.frames, FC14_MAX_SEEK_FRAMES);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.entry, b.entry);
    EXPECT_EQ(a.row, b.row);
    EXPECT_TRUE(std::equal(a.levels, a.levels + FC14_VOICES, b.levels));
    EXPECT_TRUE(library_render(sought.m, c.rate / 5, 999) == library_render(rendered.m, c.rate / 5));
  }
}

}  // namespace
}  // namespace fc14::test
