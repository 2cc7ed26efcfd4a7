// Live playback against devices that fail: one that cannot be opened and one that opens but
// cannot start playing both end at once with exit_no_device, leaving the saying to the program
// (nothing on its standard error, the sound libraries' own lines dropped), even when the playback
// is bounded and would otherwise wait for the device to play it. At a
// listening rate the device opens at it and plays, after the lead-in, what the handle renders.
#include "player/live_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/audio/test_sound_device.h"
#include "tests/replayer/song_fixtures.h"

namespace player::test {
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
    EXPECT_EQ(std::fgetc(err), EOF) << "nothing said";
    std::fclose(err);
    EXPECT_EQ(device.closes(), opens ? 1 : 0) << "an opened device is given back";
  }
}

TEST(LivePlayer, PlaysAtTheHandlesRateOnADeviceOpenedAtIt) {
  constexpr std::uint32_t rate = 48'000;
  constexpr std::size_t half = 38'400;  // 200 ms: the lead-in is two of them
  const auto image = replayer::test::plain_song();
  fc14_module* reference = nullptr;
  ASSERT_EQ(fc14_open_memory(image.data(), image.size(), &reference), FC14_OK);
  ASSERT_EQ(fc14_set_output(reference, rate, FC14_INTERPOLATION_SMOOTH), FC14_OK);
  std::vector<std::uint8_t> expected(half);
  fc14_render(reference, expected.data(), half / FC14_FRAME_BYTES);
  fc14_close(reference);

  audio::testing::TestSoundHost host;
  audio::testing::TestSoundDevice& device = host.device;
  fc14_module* module = nullptr;
  ASSERT_EQ(fc14_open_memory(image.data(), image.size(), &module), FC14_OK);
  ASSERT_EQ(fc14_set_output(module, rate, FC14_INTERPOLATION_SMOOTH), FC14_OK);
  LiveOptions o;
  o.bounded = true;
  o.stop_ticks = 10;  // the first half after the lead-in
  o.rate = rate;
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  int code = -1;
  std::thread player([&] { code = play_live(ModuleHandle(module), o, host, err); });
  // Moves the device to `played` (again, should it start meanwhile from 0) until `bytes` have been
  // written into the ring since it opened; at most 5 s.
  const auto play_until_written = [&](std::uint64_t played, std::uint64_t bytes) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device.bytes_written() < bytes && std::chrono::steady_clock::now() < until) {
      device.move_to(played);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return device.bytes_written() >= bytes;
  };
  // The lead-in, then, in half 1, half 0 refilled with the song's first 200 ms.
  EXPECT_TRUE(play_until_written(half, 3 * half));
  EXPECT_EQ(device.opened_at(), rate);
  const std::vector<std::uint8_t> ring = device.ring();
  EXPECT_EQ(ring.size(), 2 * half);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), ring.begin()));
  device.move_to(3 * half);  // the ten ticks heard: playback ends
  player.join();
  EXPECT_EQ(code, 0);
  std::fclose(err);
}

}  // namespace
}  // namespace player::test
