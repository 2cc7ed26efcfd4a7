// The watched song without a device, rendered in the output's pieces: a compile waits for play, or
// is offered to the playing swap and takes over, the replaced song coming back (and heard until
// the swap's tick is); a compile with errors or a module the library refuses leaves the song
// playing and says why; after a stop the last good compile plays again. Every handle is closed once (the sanitizer build would report a
// leak or a second close).
#include "player/watched_song.h"

#include <gtest/gtest.h>

#include <vector>

namespace player::test {
namespace {

constexpr std::size_t piece_bytes = 10 * FC14_TICK_FRAMES * FC14_FRAME_BYTES;

void render_piece(audio::SoundSource& source) {
  std::vector<std::uint8_t> out(piece_bytes);
  source.render(out);
}

TEST(WatchedSong, ACompileTakesOverAndABadOneKeepsTheSongPlaying) {
  const songc::CompileResult song = songc::compile_file(SOURCE_DIR "/assets/song/song.fcs");
  ASSERT_TRUE(song.errors.empty());
  WatchedSong watched(100, FC14_INTERPOLATION_EXACT);
  EXPECT_FALSE(watched.next_song());  // nothing compiled yet
  ASSERT_TRUE(watched.take(song, "song.fcs"));
  EXPECT_TRUE(watched.waiting());
  ModuleHandle first = watched.next_song();
  const fc14_module* first_song = first.get();
  ASSERT_NE(first_song, nullptr);
  EXPECT_FALSE(watched.waiting());
  SongSwap& swap = watched.play(std::move(first));
  EXPECT_EQ(watched.playing(), first_song);
  render_piece(swap);  // ticks 0 to 9

  songc::CompileResult broken;
  broken.errors = {"song.fcs:3: unknown statement 'x'"};
  EXPECT_FALSE(watched.take(broken, "song.fcs"));
  EXPECT_EQ(watched.errors(), broken.errors);
  songc::CompileResult refused;
  refused.image = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'u', 'l', 'e'};
  EXPECT_FALSE(watched.take(refused, "song.fcs"));
  EXPECT_EQ(watched.errors(),
            std::vector<std::string>{"song.fcs: the compiled module was refused"});
  EXPECT_FALSE(watched.waiting());
  EXPECT_EQ(watched.image(), song.image);  // the last good compile's
  EXPECT_FALSE(watched.step(0));
  EXPECT_EQ(swap.swaps(), 0u);

  // The song 12 ticks after the first heard is not rendered yet: offered at the next tick.
  ASSERT_TRUE(watched.take(song, "song.fcs"));
  const fc14_module* second_song = watched.newest();
  EXPECT_FALSE(watched.step(0));
  render_piece(swap);
  EXPECT_EQ(swap.swaps(), 1u);
  EXPECT_EQ(swap.last_swap_tick(), 10u);
  EXPECT_EQ(watched.playing(), first_song);  // until the swap's hand-back is taken
  EXPECT_FALSE(watched.step(9));
  EXPECT_EQ(watched.playing(), second_song);
  EXPECT_FALSE(watched.waiting());
  // Until tick 10 is heard, the first song is what is heard (its patterns still readable).
  EXPECT_EQ(watched.heard(9), first_song);
  EXPECT_EQ(watched.heard(10), second_song);
  fc14_pattern rows{};
  EXPECT_EQ(fc14_get_pattern(watched.heard(9), 0, 0, &rows), FC14_OK);
  EXPECT_FALSE(watched.step(10));  // heard: the first song is closed
  EXPECT_EQ(watched.heard(9), second_song);

  watched.stop();
  EXPECT_EQ(watched.swap(), nullptr);
  const ModuleHandle again = watched.next_song();  // a new handle of the last good compile
  EXPECT_NE(again, nullptr);
}

}  // namespace
}  // namespace player::test
