// The song swap's hand-over, rendered in the output's pieces (a half of the ring at a time): an
// offer takes over at its tick or comes back. Watch mode's use of it, against fcplay's renders,
// is tested with watch mode (tests/tools/fcplay/source_watch_test.cpp).
#include "player/song_swap.h"

#include <gtest/gtest.h>

#include "player/module_handle.h"
#include "songc/compiler.h"

namespace player::test {
namespace {

constexpr std::size_t piece_bytes = 10 * FC14_TICK_FRAMES * FC14_FRAME_BYTES;

ModuleHandle open_compiled(const songc::CompileResult& compiled, std::uint32_t entry) {
  fc14_module* m = nullptr;
  EXPECT_EQ(fc14_open_memory(compiled.image.data(), compiled.image.size(), &m), FC14_OK);
  fc14_start_at(m, entry);
  return ModuleHandle(m);
}

void render(audio::SoundSource& source, std::size_t pieces) {
  std::vector<std::uint8_t> out(piece_bytes);
  for (std::size_t p = 0; p < pieces; ++p) source.render(out);
}

// The hand-over itself: an offer for a tick already rendered comes back untouched, one for a later
// tick waits for it, and nothing more is taken while a handed-back handle is not collected.
TEST(SongSwap, AnOfferTakesOverAtItsTickOrComesBack) {
  const songc::CompileResult song = songc::compile_file(SOURCE_DIR "/assets/song/song.fcs");
  const ModuleHandle first = open_compiled(song, 0), second = open_compiled(song, 0);
  SongSwap swap(first.get());
  render(swap, 1);
  EXPECT_EQ(swap.place().tick, 10u);
  EXPECT_TRUE(swap.offer(second.get(), {9, 0, 9}));
  EXPECT_FALSE(swap.offer(second.get(), {9, 0, 9}));  // one offer at a time
  render(swap, 1);
  EXPECT_EQ(swap.current(), first.get());
  EXPECT_EQ(swap.take_returned(), second.get());
  EXPECT_EQ(swap.take_returned(), nullptr);

  EXPECT_TRUE(swap.offer(second.get(), {25, 0, 25}));
  render(swap, 1);  // ticks 20 to 29: taken at the start of tick 25, mid-piece
  EXPECT_EQ(swap.current(), second.get());
  EXPECT_EQ(swap.last_swap_tick(), 25u);
  EXPECT_EQ(swap.take_returned(), first.get());
}

}  // namespace
}  // namespace player::test
