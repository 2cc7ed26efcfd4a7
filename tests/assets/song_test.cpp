// The intro's song: the committed module is what its source compiles to, it passes the
// replayer's checked load, and played through the real replayer and mixer every voice sounds,
// both sides carry signal and it runs at least 60 seconds before the song returns to its start.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/mixer.h"
#include "replayer/loader.h"
#include "replayer/song.h"
#include "songc/compiler.h"

namespace songc {
namespace {

const std::string kSource = std::string(SOURCE_DIR) + "/assets/song/song.fcs";
const std::string kModule = std::string(SOURCE_DIR) + "/assets/song.fc14";

std::vector<std::uint8_t> committed_module() {
  const auto text = load_file(kModule);
  return text ? std::vector<std::uint8_t>(text->begin(), text->end()) : std::vector<std::uint8_t>{};
}

TEST(Song, CommittedModuleIsWhatTheSourceCompilesTo) {
  const CompileResult result = compile_file(kSource);
  ASSERT_TRUE(result.errors.empty()) << result.errors.front();
  EXPECT_EQ(result.image, committed_module());
}

TEST(Song, PassesTheCheckedLoad) {
  const std::vector<std::uint8_t> image = committed_module();
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(replayer::check_module(image), replayer::LoadError::none);
}

TEST(Song, EveryVoiceSoundsOnBothSidesForOverAMinuteBeforeItLoops) {
  static replayer::Song player;  // a few hundred kilobytes: keep it off the stack
  const std::vector<std::uint8_t> image = committed_module();
  ASSERT_EQ(replayer::song_start(player, image), replayer::LoadError::none);

  std::array<int, 4> sounding_ticks{};
  std::int64_t left = 0, right = 0;
  std::uint32_t wrap_tick = 0;
  bool left_entry_zero = false;
  for (std::uint32_t tick = 0; tick < 50 * 200 && wrap_tick == 0; ++tick) {
    audio::render_frame(player.mixer);  // runs replay_tick, then mixes the frame
    if (player.replayer.song_pos != 0) left_entry_zero = true;
    else if (left_entry_zero) wrap_tick = tick;
    for (int v = 0; v < 4; ++v) {
      const audio::MixChannel& c = player.mixer.channels[v];
      if (c.active && c.volume > 0 && c.rate > 0) ++sounding_ticks[v];
    }
    for (const auto& pair : player.mixer.accumulator) {
      left += std::abs(pair[0] >> 16);
      right += std::abs(pair[1] >> 16);
    }
  }
  EXPECT_GE(wrap_tick, 60u * 50) << "the song returns to its first entry too soon";
  // The compiler's dry run of the row steps agrees with the replayer.
  EXPECT_EQ(wrap_tick, compile_file(kSource).report.ticks_to_wrap);
  for (int v = 0; v < 4; ++v)
    EXPECT_GT(sounding_ticks[v], static_cast<int>(wrap_tick) / 4) << "voice " << v << " is mostly silent";
  ASSERT_GT(left, 0);
  ASSERT_GT(right, 0);
  const double balance = static_cast<double>(left) / static_cast<double>(right);
  EXPECT_GT(balance, 0.5);
  EXPECT_LT(balance, 2.0);
}

}  // namespace
}  // namespace songc
