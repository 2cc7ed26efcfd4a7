// The stream output against the null device on demand, with the real event, timer and thread:
// what it renders and writes where, as the play position moves; late refills; failed opens and
// starts; stops, including one whose refill thread does not end; and starts that are refused.
#include "audio/output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "tests/audio/test_sound_device.h"

namespace audio {
namespace {

using testing::TestSoundDevice;

// Fills every half it renders with the number of the call (1, 2, ...); once asked, moves the
// device on while it renders, as a slow render would find it.
struct CountingSource final : SoundSource {
  std::atomic<int> calls{0};
  TestSoundDevice* device = nullptr;
  std::atomic<std::uint64_t> device_moves_to{0};  // 0: none
  void render(std::span<std::uint8_t> bytes) override {
    std::fill(bytes.begin(), bytes.end(), static_cast<std::uint8_t>(++calls));
    if (const std::uint64_t to = device_moves_to.exchange(0); to != 0) device->move_to(to);
  }
};

class Output : public ::testing::Test {
 protected:
  void TearDown() override {
    device->release_writes();
    output_stop(*out);
  }
  void SetUp() override { source.device = device.get(); }
  int open() { return output_open(*out, *device, source); }
  void open_and_start() {
    ASSERT_EQ(open(), 0);
    ASSERT_TRUE(output_start(*out));
  }
  std::uint8_t ring_half(int h) { return device->ring_byte(h * half_bytes + half_bytes / 2); }

  std::unique_ptr<TestSoundDevice> device = std::make_unique<TestSoundDevice>();
  CountingSource source;
  std::unique_ptr<OutputState> out = std::make_unique<OutputState>();
};

TEST_F(Output, OpenTakesTheDeviceAndStartPrefillsBothHalvesBeforePlaying) {
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(out->output_ok.load(), 1u);
  EXPECT_EQ(device->ring().size(), 70'560u);
  EXPECT_EQ(source.calls.load(), 0);
  EXPECT_EQ(device->bytes_written(), 0u);

  ASSERT_TRUE(output_start(*out));
  EXPECT_EQ(source.calls.load(), 2);
  EXPECT_EQ(device->bytes_written(), 70'560u);
  EXPECT_EQ(ring_half(0), 1);
  EXPECT_EQ(ring_half(1), 2);
  ASSERT_TRUE(device->play_to(20'000));  // playing: the position moves, half 0 is not refilled
  EXPECT_EQ(source.calls.load(), 2);
}

TEST_F(Output, RefillsFollowThePlayPositionAcrossTheHalves) {
  open_and_start();
  // (device bytes played, renders so far, value now in half 0, value now in half 1)
  struct Step { std::uint64_t played; int calls; int half0, half1; };
  const Step steps[] = {
      {35'279, 2, 1, 2},                      // still in half 0
      {35'280, 3, 3, 2},  {70'559, 3, 3, 2},  // entered half 1: half 0 refilled
      {70'560, 4, 3, 4},  {70'561, 4, 3, 4},  // wrapped into half 0: half 1 refilled
      {105'840, 5, 5, 4}, {141'120, 6, 5, 6},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(device->play_to(s.played));
    EXPECT_EQ(source.calls.load(), s.calls) << s.played;
    EXPECT_EQ(ring_half(0), s.half0) << s.played;
    EXPECT_EQ(ring_half(1), s.half1) << s.played;
  }
  EXPECT_EQ(late_refills(*out), 0u);
}

TEST_F(Output, LateRefillsAreCounted) {
  open_and_start();
  ASSERT_TRUE(device->play_to(35'280));  // half 0 refilled in time
  EXPECT_EQ(late_refills(*out), 0u);

  // The device reaches half 1 (at 105,840) before the refill of it has been written. At 105,841
  // the thread then refills half 0 in time.
  source.device_moves_to = 105'841;
  ASSERT_TRUE(device->play_to(70'560));
  EXPECT_EQ(source.calls.load(), 5);
  EXPECT_EQ(late_refills(*out), 1u);

  // Finishing exactly at the boundary (176,400) is in time.
  source.device_moves_to = 176'400;
  ASSERT_TRUE(device->play_to(141'120));
  EXPECT_EQ(source.calls.load(), 7);
  EXPECT_EQ(late_refills(*out), 1u);

  // The thread sleeps from 176,400 to 285,000: half 0 (due at 211,680) and half 1 (at 246,960)
  // played again unrefilled. At 285,000 the device is in half 0, the half filled last, so half 1
  // is refilled for 317,520 and the two missed halves are counted.
  ASSERT_TRUE(device->play_to(285'000));
  EXPECT_EQ(source.calls.load(), 8);
  EXPECT_EQ(late_refills(*out), 3u);
  ASSERT_TRUE(device->play_to(320'000));  // back in step
  EXPECT_EQ(source.calls.load(), 9);
  EXPECT_EQ(late_refills(*out), 3u);
}

TEST_F(Output, StopEndsTheThreadAndReleasesTheDevice) {
  open_and_start();
  ASSERT_TRUE(device->play_to(35'280));
  EXPECT_TRUE(output_stop(*out));
  EXPECT_EQ(out->output_ok.load(), 0u);
  EXPECT_EQ(out->device, nullptr);
  EXPECT_EQ(device->closes(), 1);
  const int calls = source.calls.load();
  device->advance(35'280);
  EXPECT_EQ(device->play_position(), 35'280u) << "stopped: the device takes nothing";
  EXPECT_TRUE(output_stop(*out));  // a second stop does nothing
  EXPECT_EQ(device->closes(), 1);
  EXPECT_EQ(source.calls.load(), calls);

  // Open without start: the suspended thread is let go at once, nothing renders.
  ASSERT_EQ(open(), 0);
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_TRUE(output_stop(*out));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1'000));
  EXPECT_EQ(source.calls.load(), calls);
  EXPECT_EQ(device->closes(), 2);
}

TEST_F(Output, FailedOpenOrStartLeavesNothingRunning) {
  device->fail_open = true;
  EXPECT_NE(open(), 0);
  EXPECT_EQ(out->device, nullptr);
  EXPECT_FALSE(output_start(*out));
  EXPECT_TRUE(output_stop(*out));
  EXPECT_EQ(source.calls.load(), 0);
  EXPECT_EQ(device->bytes_written(), 0u);

  // A device that opens but cannot start playing: the start fails and closes the output.
  device->fail_open = false;
  device->fail_start = true;
  ASSERT_EQ(open(), 0);
  EXPECT_FALSE(output_start(*out));
  EXPECT_EQ(out->output_ok.load(), 0u);
  EXPECT_EQ(out->device, nullptr);
  EXPECT_EQ(device->closes(), 1);
  EXPECT_TRUE(output_closed(*out)) << "no refill thread left";
}

TEST_F(Output, ASecondStartOrOpenWhileOpenIsRefused) {
  open_and_start();
  ASSERT_TRUE(device->play_to(35'280));
  EXPECT_FALSE(output_start(*out));  // no render on this thread, no rewind of the device
  EXPECT_NE(output_open(*out, *device, source), 0);
  EXPECT_EQ(source.calls.load(), 3);
  EXPECT_EQ(device->play_position(), 35'280u);
  EXPECT_EQ(device->opens(), 1);
  ASSERT_TRUE(device->play_to(70'560));  // and the refill thread carries on
  EXPECT_EQ(source.calls.load(), 4);
}

// A refill thread held inside its write past the stop's wait: the device stays held, and neither
// an open nor a start may revive the thread or take the ring from under it, until it has ended.
TEST_F(Output, StopWhoseThreadDoesNotEndKeepsTheDeviceUntilItDoes) {
  open_and_start();
  device->hold_writes();
  device->advance(35'280);
  ASSERT_TRUE(device->wait_for_held_writer());
  EXPECT_FALSE(output_stop(*out));
  EXPECT_EQ(device->closes(), 0);
  EXPECT_FALSE(output_closed(*out));
  EXPECT_NE(output_open(*out, *device, source), 0);
  EXPECT_FALSE(output_start(*out));
  EXPECT_EQ(device->opens(), 1);
  EXPECT_EQ(out->quit.load(), 1u);

  device->release_writes();  // the thread ends now, and a later stop lets the device go
  bool stopped = false;
  for (int i = 0; i < 200 && !stopped; ++i) {
    stopped = output_stop(*out);
    if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(device->closes(), 1);
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(device->opens(), 2);
}

}  // namespace
}  // namespace audio
