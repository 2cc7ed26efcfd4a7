// The system's event, timer and thread under the audio output and the start-up: pulses are lost
// with no waiter and wake one waiter otherwise, the timer keeps its period, threads run their
// passes only once resumed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/system.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::unique_ptr<Event> new_event() { return system_threads()->create_event(); }

TEST(Event, PulseWithNobodyWaitingIsLost) {
  const auto event = new_event();
  event->pulse();
  const auto begin = Clock::now();
  EXPECT_FALSE(event->wait_for(60));
  EXPECT_GE(Clock::now() - begin, 55ms);
}

TEST(Event, PulseWakesExactlyOneWaiter) {
  const auto event = new_event();
  std::atomic<int> woken{0};
  auto waiter = [&] { woken += event->wait_for(800) ? 1 : 0; };
  std::thread a(waiter), b(waiter);
  std::this_thread::sleep_for(100ms);  // both are waiting by now
  event->pulse();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(woken.load(), 1);
  event->pulse();
  a.join();
  b.join();
  EXPECT_EQ(woken.load(), 2);
}

TEST(PeriodicTimer, PulsesEvery40Milliseconds) {
  const auto event = new_event();
  auto timer = system_threads()->pulse_every(40, *event);
  ASSERT_NE(timer, nullptr);
  int pulses = 0;
  const auto begin = Clock::now();
  while (Clock::now() - begin < 600ms) pulses += event->wait_for(100) ? 1 : 0;
  timer.reset();
  EXPECT_GE(pulses, 10);  // 15 due; a loaded machine may lose some while the waiter is late
  EXPECT_LE(pulses, 16);
  EXPECT_FALSE(event->wait_for(100));  // stopped: no more pulses
}

// The timer's deadlines are pulses too: one that passes while nobody waits is not kept for a
// later wait, and the next one still comes on the timer's own beat.
TEST(PeriodicTimer, ADeadlineWithNobodyWaitingIsLost) {
  const auto event = new_event();
  const auto begin = Clock::now();
  const auto timer = system_threads()->pulse_every(300, *event);
  ASSERT_NE(timer, nullptr);
  std::this_thread::sleep_for(350ms);  // the deadline at 300 ms passes unwaited
  EXPECT_FALSE(event->wait_for(100));
  EXPECT_TRUE(event->wait_for(1'000));
  const auto woken = Clock::now() - begin;
  EXPECT_GE(woken, 595ms);  // the deadline at 600 ms
  EXPECT_LT(woken, 900ms);
}

TEST(Thread, RunsPassesOnlyOnceResumedUntilOneEndsAndJoinGivesUpAfterItsTime) {
  static std::atomic<int> stage{0};
  static std::atomic<int> passes{0};
  stage = 0;
  passes = 0;
  const auto thread = system_threads()->create_suspended(
      [](void*) {
        ++passes;
        if (stage.load() == 0) stage = 1;
        std::this_thread::sleep_for(1ms);
        return stage.load() != 2;
      },
      nullptr);
  ASSERT_NE(thread, nullptr);
  thread->raise_priority();  // granted or not, the thread still runs
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(stage.load(), 0);
  thread->resume();
  EXPECT_FALSE(thread->join_for(100));
  EXPECT_EQ(stage.load(), 1);
  EXPECT_GT(passes.load(), 1);
  stage = 2;
  EXPECT_TRUE(thread->join_for(wait_forever));
  const int done = passes.load();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(passes.load(), done) << "no pass after the one that ended it";
}

}  // namespace
}  // namespace platform
