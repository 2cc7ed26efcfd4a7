// Scopes: capturing each voice's own sound leaves the mixed bytes exactly as they were, and a
// voice's window is its share of its side of the output at the very frames asked for (channels 0
// and 3 make the left side, 1 and 2 the right), across the ring's wrap, with nothing shown before
// a seek or before they were switched on (the rest of a tick begun shows), beyond what was
// rendered or farther back than the ring reaches.
#include <fstream>
#include <iterator>
#include <string>

#include "audio/voice_capture.h"
#include "tests/capi/capi_fixtures.h"

namespace fc14::test {
namespace {

Bytes intro_song() {
  std::ifstream in(SOURCE_DIR "/assets/song.fc14", std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), {}};
}

struct Output {
  std::uint32_t rate;
  fc14_interpolation q;
  int most_off;  // how far a side may lie from its voices' sum (each value is rounded on its own)
};
constexpr Output outputs[] = {{44'100, FC14_INTERPOLATION_EXACT, 1},
                              {48'000, FC14_INTERPOLATION_SMOOTH, 2},
                              {22'050, FC14_INTERPOLATION_LINEAR, 2}};

std::int16_t sample_at(const Bytes& pcm, std::uint64_t frame, int side) {
  const std::size_t at = static_cast<std::size_t>(frame) * FC14_FRAME_BYTES + 2 * side;
  return static_cast<std::int16_t>(pcm[at] | (pcm[at + 1] << 8));
}

std::vector<std::int16_t> scope(fc14_module* m, std::uint32_t voice, std::uint64_t end,
                                std::size_t count) {
  std::vector<std::int16_t> points(count, 12'345);
  EXPECT_EQ(fc14_get_scope(m, voice, end, points.data(), count), FC14_OK);
  return points;
}

TEST(Scopes, LeaveTheMixedBytesAsTheyWere) {
  const Bytes image = intro_song();
  ASSERT_FALSE(image.empty());
  for (const Output& o : outputs) {
    SCOPED_TRACE(o.rate);
    const std::size_t frames = 3 * o.rate;
    const Bytes expected =
        o.q == FC14_INTERPOLATION_EXACT
            ? song_render(image, 0, frames)
            : listening_render(image, 0, frames, o.rate, static_cast<audio::Interpolation>(o.q));
    Handle h(image);
    ASSERT_EQ(fc14_set_output(h.m, o.rate, o.q), FC14_OK);
    ASSERT_EQ(fc14_set_scopes(h.m, 1), FC14_OK);
    EXPECT_TRUE(library_render(h.m, frames, 1'111) == expected);
  }
}

TEST(Scopes, EachVoiceIsItsShareOfItsSideAtTheFramesAskedFor) {
  const Bytes image = intro_song();
  for (const Output& o : outputs) {
    SCOPED_TRACE(o.rate);
    Handle h(image);
    ASSERT_EQ(fc14_set_output(h.m, o.rate, o.q), FC14_OK);
    ASSERT_EQ(fc14_set_scopes(h.m, 1), FC14_OK);
    // The capture's ring (a power of two a little larger than what is promised) wraps twice.
    const std::uint64_t rendered = 2 * std::uint64_t{audio::capture_frames} + o.rate;
    const Bytes pcm = library_render(h.m, rendered, 999);
    const std::uint64_t kept_from = rendered - FC14_SCOPE_FRAMES;
    // Windows: the newest, one across the ring's wrap, one reaching back past what is kept and
    // one running past what was rendered.
    struct Window {
      std::uint64_t end;
      std::size_t count;
    };
    const Window windows[] = {{rendered, 2'000},
                              {2 * std::uint64_t{audio::capture_frames} + 300, 1'000},
                              {kept_from + 500, 1'500},
                              {rendered + 300, 800}};
    for (const Window w : windows) {
      SCOPED_TRACE(w.end);
      std::vector<std::int16_t> voice[FC14_VOICES];
      for (std::uint32_t v = 0; v < FC14_VOICES; ++v) voice[v] = scope(h.m, v, w.end, w.count);
      int sounding = 0;
      for (std::size_t i = 0; i < w.count; ++i) {
        const std::uint64_t frame = w.end - w.count + i;
        if (frame < kept_from || frame >= rendered) {
          for (const auto& points : voice) {
            ASSERT_EQ(points[i], 0) << "frame " << frame;
          }
          continue;
        }
        const int left = sample_at(pcm, frame, 0) - voice[0][i] - voice[3][i];
        const int right = sample_at(pcm, frame, 1) - voice[1][i] - voice[2][i];
        ASSERT_LE(std::abs(left), o.most_off) << "frame " << frame;
        ASSERT_LE(std::abs(right), o.most_off) << "frame " << frame;
        if (o.q == FC14_INTERPOLATION_EXACT) {
          ASSERT_GE(std::min(left, right), 0) << "frame " << frame;
        }
        sounding += voice[0][i] != 0 || voice[1][i] != 0 || voice[2][i] != 0 || voice[3][i] != 0;
      }
      EXPECT_GT(sounding, 0) << "some voice sounds in the window";
    }
  }
}

// Switched on inside a tick, they show the rest of it: the frames from there on are what a handle
// whose scopes were on all along shows, with every output (the exact mixer has that tick mixed
// already).
TEST(Scopes, SwitchedOnInsideATickTheyShowItsRest) {
  const Bytes image = intro_song();
  for (const Output& o : outputs) {
    SCOPED_TRACE(o.rate);
    const std::uint64_t on_at = 3 * o.rate + 334, end = on_at + 2'000;
    Handle late(image), early(image);
    for (fc14_module* m : {late.m, early.m}) ASSERT_EQ(fc14_set_output(m, o.rate, o.q), FC14_OK);
    ASSERT_EQ(fc14_set_scopes(early.m, 1), FC14_OK);
    library_render(late.m, on_at, 1'000);
    library_render(early.m, on_at, 1'000);
    ASSERT_EQ(fc14_set_scopes(late.m, 1), FC14_OK);
    library_render(late.m, end - on_at, 100);
    library_render(early.m, end - on_at, 100);
    for (std::uint32_t v = 0; v < FC14_VOICES; ++v) {
      const std::vector<std::int16_t> shown = scope(late.m, v, end, 3'000);
      std::vector<std::int16_t> expected = scope(early.m, v, end, 3'000);
      std::fill(expected.begin(), expected.end() - 2'000, 0);  // before they were switched on
      EXPECT_EQ(shown, expected) << "voice " << v;
    }
  }
}

TEST(Scopes, ASeekStartsThemAfreshAndOffForgetsThem) {
  const Bytes image = intro_song();
  Handle h(image);
  ASSERT_EQ(fc14_set_scopes(h.m, 1), FC14_OK);
  library_render(h.m, 100'000);
  ASSERT_EQ(fc14_seek(h.m, 50'001), FC14_OK);
  const Bytes pcm = library_render(h.m, 20'000, 777);
  std::vector<std::int16_t> voice[FC14_VOICES];
  for (std::uint32_t v = 0; v < FC14_VOICES; ++v) voice[v] = scope(h.m, v, 70'001, 20'000);
  EXPECT_EQ(scope(h.m, 0, 50'001, 1'000), std::vector<std::int16_t>(1'000, 0))
      << "what was skipped has no sound";
  for (std::size_t i = 0; i < 20'000; ++i) {
    const int left = sample_at(pcm, i, 0) - voice[0][i] - voice[3][i];
    const int right = sample_at(pcm, i, 1) - voice[1][i] - voice[2][i];
    ASSERT_TRUE(left >= 0 && left <= 1 && right >= 0 && right <= 1) << "frame " << 50'001 + i;
  }
  ASSERT_EQ(fc14_set_scopes(h.m, 0), FC14_OK);
  std::int16_t point = 0;
  EXPECT_EQ(fc14_get_scope(h.m, 0, 70'001, &point, 1), FC14_ERROR_ARGUMENT);
}

TEST(Scopes, BadArgumentsAreRefused) {
  Handle h(replayer::test::plain_song());
  std::int16_t points[4];
  EXPECT_EQ(fc14_get_scope(h.m, 0, 0, points, 1), FC14_ERROR_ARGUMENT) << "scopes are off";
  ASSERT_EQ(fc14_set_scopes(h.m, 1), FC14_OK);
  const fc14_result refused[] = {
      fc14_set_scopes(nullptr, 1),
      fc14_set_scopes(h.m, 2),
      fc14_set_scopes(h.m, -1),
      fc14_get_scope(nullptr, 0, 0, points, 1),
      fc14_get_scope(h.m, FC14_VOICES, 0, points, 1),
      fc14_get_scope(h.m, 0, 0, nullptr, 1),
      fc14_get_scope(h.m, 0, 0, points, FC14_SCOPE_FRAMES + 1),
  };
  for (std::size_t i = 0; i < std::size(refused); ++i)
    EXPECT_EQ(refused[i], FC14_ERROR_ARGUMENT) << "call " << i;
  EXPECT_EQ(fc14_get_scope(h.m, 0, 0, nullptr, 0), FC14_OK);
  EXPECT_EQ(fc14_set_scopes(h.m, 1), FC14_OK) << "on twice is still on";
}

}  // namespace
}  // namespace fc14::test
