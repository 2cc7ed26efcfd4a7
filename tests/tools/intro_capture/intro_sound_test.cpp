// The intro's sound stream: 400 ms of silence, then the song; read a frame's worth at a time (as
// the movie does, in pieces that do not line up with the mixer's halves) it gives the very bytes
// that one long read gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tools/intro_capture/intro_sound.h"

namespace {

constexpr std::size_t lead_in_bytes = 70'560;
constexpr std::size_t three_seconds = 3 * 44'100 * 4;

TEST(IntroSound, SilentLeadInThenTheSongWhateverThePieces) {
  std::vector<std::uint8_t> whole(three_seconds);
  capture::IntroSound{}.read(whole);
  EXPECT_TRUE(std::all_of(whole.begin(), whole.begin() + lead_in_bytes,
                          [](std::uint8_t b) { return b == 0; }));
  EXPECT_GT(std::count_if(whole.begin() + lead_in_bytes, whole.end(),
                          [](std::uint8_t b) { return b != 0; }),
            100'000)
      << "the song follows the lead-in";

  for (const std::size_t samples : {735u, 1u, 17'641u, 8'820u}) {  // 60 fps, ..., a half
    capture::IntroSound sound;
    std::vector<std::uint8_t> pieces;
    std::vector<std::uint8_t> piece;
    while (pieces.size() < three_seconds) {
      piece.assign(std::min(samples * 4, three_seconds - pieces.size()), 0xEE);
      sound.read(piece);
      pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    EXPECT_TRUE(pieces == whole) << samples << " samples at a time";
  }
}

}  // namespace
