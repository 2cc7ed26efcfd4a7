// Live playback against devices that fail: one that cannot be opened and one that opens but
// cannot start playing both end at once with exit code 1 and the one "no sound device" line,
// even when the playback is bounded and would otherwise wait for the device to play it.
#include "tools/fcplay/live_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/audio/test_sound_device.h"
#include "tests/replayer/song_fixtures.h"

namespace fcplay::test {
namespace {

TEST(LivePlayer, ADeviceThatCannotOpenOrStartEndsPlaybackWithExitCode1) {
  for (const bool opens : {false, true}) {
    SCOPED_TRACE(opens ? "cannot start" : "cannot open");
    audio::testing::TestSoundHost host;
    audio::testing::TestSoundDevice& device = host.device;
    (opens ? device.fail_start : device.fail_open) = true;
    LiveOptions o;
    o.bounded = true;
    o.stop_ticks = 50;
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    const auto begin = std::chrono::steady_clock::now();
    const auto image = replayer::test::plain_song();
    fc14_module* module = nullptr;
    ASSERT_EQ(fc14_open_memory(image.data(), image.size(), &module), FC14_OK);
    EXPECT_EQ(play_live(ModuleHandle(module), o, host, err), exit_no_device);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
    std::rewind(err);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
    EXPECT_NE(std::string(line).find("no sound device"), std::string::npos) << line;
    EXPECT_EQ(std::fgetc(err), EOF) << "one line only";
    std::fclose(err);
    EXPECT_EQ(device.closes(), opens ? 1 : 0) << "an opened device is given back";
  }
}

}  // namespace
}  // namespace fcplay::test
