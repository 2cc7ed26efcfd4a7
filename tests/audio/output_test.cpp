// The stream output's logic against a scripted device: prefill order, when the refill thread
// refills which half, lost-buffer restore, late-refill counting, failed open and stop.
#include "audio/output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/audio/fake_sound_backend.h"

namespace audio {
namespace {

using testing::FakeSoundBackend;
using Log = std::vector<std::string>;

// A render callback that writes a half filled with the number of the call (1, 2, ...).
struct Renderer {
  OutputState* out = nullptr;
  int calls = 0;
  std::function<void()> during;  // runs between "rendering" and writing
  std::uint8_t buffer[half_bytes];
  static void callback(void* self) {
    auto& r = *static_cast<Renderer*>(self);
    ++r.calls;
    std::fill(std::begin(r.buffer), std::end(r.buffer), static_cast<std::uint8_t>(r.calls));
    if (r.during) r.during();
    write_half(*r.out, r.buffer);
  }
};

class Output : public ::testing::Test {
 protected:
  void SetUp() override { renderer.out = &out; }
  void TearDown() override { output_stop(out); }
  int open() { return output_open(out, fake, Renderer::callback, &renderer, nullptr); }
  void open_and_start() {
    ASSERT_EQ(open(), 0);
    output_start(out);
  }
  // Sets the device's play position and lets the refill thread make one pass.
  void pass_at(std::uint64_t played) {
    fake.set_position_bytes(played);
    ASSERT_TRUE(fake.pulse());
  }
  std::uint8_t ring_half(int h) { return fake.ring[h * half_bytes + half_bytes / 2]; }
  static Log since(const Log& log, const std::string& first) {
    auto it = std::find(log.begin(), log.end(), first);
    return Log(it, log.end());
  }

  FakeSoundBackend fake;
  Renderer renderer;
  OutputState out;
};

TEST_F(Output, OpenBuildsEverythingInOrder) {
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(out.output_ok.load(), 1u);
  EXPECT_EQ(out.timer_period, 40u);
  EXPECT_EQ(fake.ring.size(), 70'560u);
  EXPECT_EQ(fake.log(), (Log{"create_device", "set_cooperative_level", "create_primary_buffer",
                             "create_ring", "set_format", "create_event", "create_thread",
                             "set_thread_time_critical", "start_timer 40"}));
  EXPECT_EQ(renderer.calls, 0);
}

TEST_F(Output, FailedOpenLeavesNothingRunningAndEverythingElseInert) {
  struct Case { FakeSoundBackend::Fail fail; bool released; };
  const Case cases[] = {{FakeSoundBackend::Fail::device, false},
                        {FakeSoundBackend::Fail::cooperative_level, true},
                        {FakeSoundBackend::Fail::primary, true},
                        {FakeSoundBackend::Fail::ring, true}};
  for (const Case& k : cases) {
    FakeSoundBackend failing;
    failing.fail = k.fail;
    OutputState o;
    Renderer r;
    r.out = &o;
    EXPECT_NE(output_open(o, failing, Renderer::callback, &r, nullptr), 0);
    EXPECT_EQ(o.output_ok.load(), 0u);
    EXPECT_EQ(o.device, nullptr);
    EXPECT_EQ(failing.count("release_device"), k.released ? 1 : 0);
    output_start(o);
    write_half(o, r.buffer);
    output_stop(o);
    EXPECT_EQ(r.calls, 0);
    for (const char* call : {"create_event", "create_thread", "start_timer 40", "lock 0 35280",
                             "play_looping", "stop", "resume_thread"})
      EXPECT_EQ(failing.count(call), 0) << call;
  }
}

TEST_F(Output, StartPrefillsHalfZeroThenHalfOneBeforePlaying) {
  ASSERT_EQ(open(), 0);
  output_start(out);
  EXPECT_EQ(renderer.calls, 2);
  EXPECT_EQ(since(fake.log(), "lock 0 35280"),
            (Log{"lock 0 35280", "unlock", "lock 35280 35280", "unlock", "set_position 0",
                 "resume_thread", "play_looping"}));
  EXPECT_EQ(ring_half(0), 1);
  EXPECT_EQ(ring_half(1), 2);
  EXPECT_EQ(out.half.load(), 1u);
}

TEST_F(Output, RefillsFollowThePlayPositionAcrossTheHalves) {
  open_and_start();
  // (device bytes played, renders so far, value now in half 0, value now in half 1)
  struct Step { std::uint64_t played; int calls; int half0, half1; };
  const Step steps[] = {
      {0, 2, 1, 2},          {20'000, 2, 1, 2},     {35'279, 2, 1, 2},  // still in half 0
      {35'280, 3, 3, 2},                                               // entered half 1
      {40'000, 3, 3, 2},     {70'559, 3, 3, 2},
      {70'560, 4, 3, 4},                                               // wrapped into half 0
      {70'561, 4, 3, 4},     {105'840, 5, 5, 4},    {141'120, 6, 5, 6},
  };
  for (const Step& s : steps) {
    pass_at(s.played);
    EXPECT_EQ(renderer.calls, s.calls) << s.played;
    EXPECT_EQ(ring_half(0), s.half0) << s.played;
    EXPECT_EQ(ring_half(1), s.half1) << s.played;
    EXPECT_EQ(out.play_cursor, s.played % 70'560) << s.played;
  }
  EXPECT_EQ(late_refills(out), 0u);
}

TEST_F(Output, WaitTimeOutDoesNotReadThePosition) {
  open_and_start();
  fake.set_position_bytes(35'280);
  ASSERT_TRUE(fake.time_out());
  EXPECT_EQ(renderer.calls, 2);
  ASSERT_TRUE(fake.pulse());
  EXPECT_EQ(renderer.calls, 3);
}

TEST_F(Output, LostRingIsRestoredAndTheSameHalfLockedAgain) {
  ASSERT_EQ(open(), 0);
  fake.lock_results = {LockResult::lost, LockResult::lost, LockResult::ok};
  output_start(out);
  EXPECT_EQ(since(fake.log(), "lock 0 35280"),
            (Log{"lock 0 35280", "restore", "lock 0 35280", "restore", "lock 0 35280", "unlock",
                 "lock 35280 35280", "unlock", "set_position 0", "resume_thread",
                 "play_looping"}));
  EXPECT_EQ(ring_half(0), 1);
}

TEST_F(Output, HalfKeepsItsContentWhenTheLockFails) {
  open_and_start();
  fake.lock_results.assign(lost_buffer_retries + 1, LockResult::lost);  // never comes back
  pass_at(35'280);
  EXPECT_EQ(fake.count("restore"), lost_buffer_retries);
  fake.lock_results = {LockResult::failed};
  pass_at(70'560);
  EXPECT_EQ(renderer.calls, 4);
  EXPECT_EQ(ring_half(0), 1);  // still the prefill
  EXPECT_EQ(ring_half(1), 2);
  EXPECT_EQ(fake.count("unlock"), 2);
}

TEST_F(Output, LateRefillsAreCounted) {
  open_and_start();
  pass_at(35'280);  // in time
  EXPECT_EQ(late_refills(out), 0u);

  // The device reaches half 1 before the refill of it has been written.
  renderer.during = [&] { fake.set_position_bytes(105'841); };
  pass_at(70'560);
  EXPECT_EQ(late_refills(out), 1u);

  // Finishing exactly at the boundary is in time.
  renderer.during = [&] { fake.set_position_bytes(141'120); };
  pass_at(105'841);
  EXPECT_EQ(late_refills(out), 1u);
  renderer.during = nullptr;

  // The thread sleeps from 141,120 (device entering half 0) to 217,000: half 1 (due at 176,400)
  // and half 0 (at 211,680) played again unrefilled. At 217,000 the device is in half 0, the
  // half filled last, so half 1 is refilled for 246,960 and the two missed halves are counted.
  pass_at(217'000);
  EXPECT_EQ(renderer.calls, 6);
  EXPECT_EQ(late_refills(out), 3u);
  pass_at(250'000);  // back in step
  EXPECT_EQ(renderer.calls, 7);
  EXPECT_EQ(late_refills(out), 3u);
}

TEST_F(Output, StopEndsTheThreadReleasesTheDeviceAndASecondStopDoesNothing) {
  open_and_start();
  pass_at(35'280);
  output_stop(out);
  EXPECT_TRUE(fake.thread_ended());
  EXPECT_EQ(out.output_ok.load(), 0u);
  EXPECT_EQ(out.device, nullptr);
  EXPECT_EQ(fake.count("stop"), 1);
  EXPECT_EQ(fake.count("stop_timer"), 1);
  EXPECT_EQ(fake.count("release_device"), 1);
  const Log after_stop = since(fake.log(), "stop");
  ASSERT_FALSE(after_stop.empty());
  EXPECT_EQ(after_stop.back(), "release_device");

  const std::size_t calls = fake.log().size();
  output_stop(out);
  EXPECT_EQ(fake.log().size(), calls);
}

TEST_F(Output, StopWithoutStartResumesTheThreadSoItEndsAtOnce) {
  ASSERT_EQ(open(), 0);
  const auto begin = std::chrono::steady_clock::now();
  output_stop(out);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1'000));
  EXPECT_TRUE(fake.thread_ended());
  EXPECT_EQ(renderer.calls, 0);
  EXPECT_EQ(fake.count("release_device"), 1);
}

TEST_F(Output, DeviceIsKeptWhileTheThreadMayStillWrite) {
  open_and_start();
  fake.join_failures = stop_wait_rounds;  // the thread never seems to end
  output_stop(out);
  EXPECT_EQ(out.output_ok.load(), 0u);
  EXPECT_EQ(fake.count("release_device"), 0);
  EXPECT_EQ(fake.count("join_thread"), stop_wait_rounds);

  // A thread that ends within the rounds lets the device go.
  FakeSoundBackend slow;
  OutputState o;
  Renderer r;
  r.out = &o;
  ASSERT_EQ(output_open(o, slow, Renderer::callback, &r, nullptr), 0);
  output_start(o);
  slow.join_failures = 2;
  output_stop(o);
  EXPECT_EQ(slow.count("join_thread"), 3);
  EXPECT_EQ(slow.count("release_device"), 1);
}

TEST_F(Output, ReopenAfterStopStartsAfresh) {
  open_and_start();
  pass_at(35'280);
  output_stop(out);
  FakeSoundBackend second;
  ASSERT_EQ(output_open(out, second, Renderer::callback, &renderer, nullptr), 0);
  EXPECT_EQ(out.quit.load(), 0u);
  EXPECT_EQ(out.half.load(), 0u);
  EXPECT_EQ(late_refills(out), 0u);
  output_start(out);
  second.set_position_bytes(35'280);
  ASSERT_TRUE(second.pulse());
  EXPECT_EQ(renderer.calls, 6);
  output_stop(out);
}

}  // namespace
}  // namespace audio
