// The stream output against the null device on demand, with the system's event, timer and thread:
// the lead-in, then what it renders and writes where as the play position moves; late refills;
// failed opens and starts; stops, including one whose refill thread does not end; starts that are
// refused; a host without threads, whose own timer calls the refill step; and rewrites of what is
// ahead of the device.
#include "audio/output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/audio/test_sound_device.h"

namespace audio {
namespace {

using testing::TestSoundDevice;
using testing::TestSoundHost;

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
  void SetUp() override { source.device = device; }
  int open() { return output_open(*out, *host, host->foreground, source); }
  void open_and_start() {
    ASSERT_EQ(open(), 0);
    ASSERT_TRUE(output_start(*out));
  }
  std::uint8_t ring_half(int h) { return device->ring_byte(h * half_bytes + half_bytes / 2); }

  std::unique_ptr<TestSoundHost> host = std::make_unique<TestSoundHost>();
  TestSoundDevice* device = &host->device;
  CountingSource source;
  std::unique_ptr<OutputState> out = std::make_unique<OutputState>();
};

TEST_F(Output, OpenTakesTheDeviceAndStartWritesTheSilentLeadInBeforePlaying) {
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(out->output_ok.load(), 1u);
  EXPECT_EQ(device->ring().size(), 70'560u);
  EXPECT_EQ(device->opened_for(), host->foreground);
  EXPECT_EQ(source.calls.load(), 0);
  EXPECT_EQ(device->bytes_written(), 0u);

  ASSERT_TRUE(output_start(*out));
  EXPECT_EQ(source.calls.load(), 0) << "the lead-in asks the source nothing";
  EXPECT_EQ(device->bytes_written(), 70'560u);
  const std::vector<std::uint8_t> ring = device->ring();
  EXPECT_TRUE(std::all_of(ring.begin(), ring.end(), [](std::uint8_t b) { return b == 0; }));
  ASSERT_TRUE(device->play_to(20'000));  // playing: the position moves, half 0 is not refilled
  EXPECT_EQ(source.calls.load(), 0);
}

// At a listening rate the device opens at it and the ring, its halves and the lead-in hold 400 ms
// and 200 ms at that rate; a rate outside the range is refused before the device is touched.
TEST_F(Output, AnotherRateSizesTheRingTheLeadInAndTheHalvesByIt) {
  ASSERT_EQ(output_open(*out, *host, host->foreground, source, 22'049), output_bad_rate);
  ASSERT_EQ(output_open(*out, *host, host->foreground, source, 192'001), output_bad_rate);
  EXPECT_EQ(device->opens(), 0);
  ASSERT_EQ(output_open(*out, *host, host->foreground, source, 48'000), 0);
  EXPECT_EQ(device->opened_at(), 48'000u);
  EXPECT_EQ(device->ring().size(), 76'800u);  // 19,200 frames
  ASSERT_TRUE(output_start(*out));
  EXPECT_EQ(device->bytes_written(), 76'800u);
  EXPECT_EQ(source.calls.load(), 0) << "the lead-in asks the source nothing";
  // (device bytes played, renders so far): each half is 38,400 bytes.
  const std::pair<std::uint64_t, int> steps[] = {{38'399, 0}, {38'400, 1}, {76'800, 2},
                                                 {115'200, 3}};
  for (const auto& [played, calls] : steps) {
    ASSERT_TRUE(device->play_to(played));
    EXPECT_EQ(source.calls.load(), calls) << played;
  }
  // Each half refilled whole: half 0 by the third render, half 1 by the second.
  EXPECT_EQ(device->ring_byte(0), 3);
  EXPECT_EQ(device->ring_byte(38'400 - 1), 3);
  EXPECT_EQ(device->ring_byte(38'400), 2);
  EXPECT_EQ(device->ring_byte(76'800 - 1), 2);
  EXPECT_EQ(late_refills(*out), 0u);
}

TEST_F(Output, RefillsFollowThePlayPositionAcrossTheHalves) {
  open_and_start();
  // (device bytes played, renders so far, value now in half 0, value now in half 1): the
  // lead-in's halves hold 0, the source's renders 1, 2, ...
  struct Step { std::uint64_t played; int calls; int half0, half1; };
  const Step steps[] = {
      {35'279, 0, 0, 0},                      // still in half 0
      {35'280, 1, 1, 0},  {70'559, 1, 1, 0},  // entered half 1: half 0 refilled
      {70'560, 2, 1, 2},  {70'561, 2, 1, 2},  // wrapped into half 0: half 1 refilled
      {105'840, 3, 3, 2}, {141'120, 4, 3, 4},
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
  EXPECT_EQ(source.calls.load(), 3);
  EXPECT_EQ(late_refills(*out), 1u);

  // Finishing exactly at the boundary (176,400) is in time.
  source.device_moves_to = 176'400;
  ASSERT_TRUE(device->play_to(141'120));
  EXPECT_EQ(source.calls.load(), 5);
  EXPECT_EQ(late_refills(*out), 1u);

  // The thread sleeps from 176,400 to 285,000: half 0 (due at 211,680) and half 1 (at 246,960)
  // played again unrefilled. At 285,000 the device is in half 0, the half filled last, so half 1
  // is refilled for 317,520 and the two missed halves are counted.
  ASSERT_TRUE(device->play_to(285'000));
  EXPECT_EQ(source.calls.load(), 6);
  EXPECT_EQ(late_refills(*out), 3u);
  ASSERT_TRUE(device->play_to(320'000));  // back in step
  EXPECT_EQ(source.calls.load(), 7);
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

  // Playing again begins with a lead-in of its own: the device counts from 0 again, so the half
  // the last playback ended in is not taken for a half just played.
  open_and_start();
  ASSERT_TRUE(device->play_to(35'279));
  EXPECT_EQ(source.calls.load(), calls);
  EXPECT_EQ(ring_half(0), 0);
}

TEST_F(Output, FailedOpenOrStartLeavesNothingRunning) {
  device->fail_open = true;
  EXPECT_EQ(open(), output_no_device);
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
  EXPECT_EQ(open(), output_still_open);
  EXPECT_EQ(source.calls.load(), 1);
  EXPECT_EQ(device->play_position(), 35'280u);
  EXPECT_EQ(device->opens(), 1);
  ASSERT_TRUE(device->play_to(70'560));  // and the refill thread carries on
  EXPECT_EQ(source.calls.load(), 2);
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
  EXPECT_EQ(open(), output_still_open);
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

// A host whose program runs on one thread: it has no threads, and its own timer, fired here by
// hand, calls the output's refill step.
class LoopHost final : public TestSoundHost {
 public:
  bool offers_timer = true;
  std::uint32_t period_ms = 0;
  Step step = nullptr;
  void* arg = nullptr;

  platform::Threads* threads() override { return nullptr; }
  std::unique_ptr<platform::Timer> call_every(std::uint32_t period, Step s, void* a) override {
    if (!offers_timer) return nullptr;
    period_ms = period;
    step = s;
    arg = a;
    return std::make_unique<Calls>(*this);
  }
  void fire() {
    if (step != nullptr) step(arg);
  }

 private:
  struct Calls final : platform::Timer {
    explicit Calls(LoopHost& h) : host(h) {}
    ~Calls() override { host.step = nullptr; }
    LoopHost& host;
  };
};

TEST(OutputOnOneThread, TheHostsTimerRefillsOnceTheOutputHasStarted) {
  auto host = std::make_unique<LoopHost>();
  CountingSource source;
  auto out = std::make_unique<OutputState>();
  ASSERT_EQ(output_open(*out, *host, platform::WindowToken::none, source), 0);
  EXPECT_EQ(host->period_ms, 40u);
  EXPECT_EQ(out->thread, nullptr);
  host->fire();  // not started: the half to fill is not the one after the playing one yet
  ASSERT_TRUE(output_start(*out));
  host->fire();
  EXPECT_EQ(source.calls.load(), 0);

  struct Step { std::uint64_t played; int calls; };
  for (const Step s : {Step{35'280, 1}, Step{50'000, 1}, Step{70'560, 2}, Step{105'840, 3}}) {
    host->device.move_to(s.played);
    host->fire();
    EXPECT_EQ(source.calls.load(), s.calls) << s.played;
  }
  EXPECT_EQ(host->device.ring_byte(half_bytes / 2), 3);
  EXPECT_TRUE(output_stop(*out));
  EXPECT_EQ(host->step, nullptr) << "the host's timer is gone";
  EXPECT_EQ(host->device.closes(), 1);

  host->offers_timer = false;  // nothing to run the refills: the output does not open
  EXPECT_EQ(output_open(*out, *host, platform::WindowToken::none, source), output_no_device);
  EXPECT_EQ(host->device.closes(), 2);
}

// Fills each frame with the number of its generation (1, then one more after each rewind) and
// goes back to any frame it has rendered, when it may.
struct RewindingSource final : SoundSource {
  bool may_rewind = true;
  std::uint8_t generation = 1;
  std::uint64_t frame = 0;
  std::vector<std::uint64_t> rewound_to;
  void render(std::span<std::uint8_t> bytes) override {
    std::fill(bytes.begin(), bytes.end(), generation);
    frame += bytes.size() / platform::sound_frame_bytes;
  }
  bool rewind(std::uint64_t to) override {
    if (!may_rewind || to > frame) return false;
    rewound_to.push_back(to);
    frame = to;
    ++generation;
    return true;
  }
};

// A rewrite renders the ring again from the asked frame of the source up to where the refills
// have written, and the refills go on from there; it leaves the ring alone when the device is
// within the margin of that frame, when the frame is not written yet, or when the source cannot
// go back. The device stands at 60,000 (in the lead-in's second half); half 0 holds the source's
// frames 0 to 8,819, to be played from 70,560; the margin is 17,640 bytes.
TEST(OutputRewrite, RendersAgainWhatIsAheadOfTheDeviceAndGoesOnFromThere) {
  auto host = std::make_unique<LoopHost>();
  RewindingSource source;
  auto out = std::make_unique<OutputState>();
  ASSERT_EQ(output_open(*out, *host, platform::WindowToken::none, source), 0);
  ASSERT_TRUE(output_start(*out));
  host->device.move_to(35'280);
  host->fire();
  host->device.move_to(60'000);
  host->fire();
  ASSERT_EQ(source.frame, 8'820u);
  const std::vector<std::uint8_t> before = host->device.ring();

  struct Refused { const char* why; std::uint64_t frame; bool may_rewind; };
  for (const Refused r : {Refused{"within the margin", 1'000, true},
                          Refused{"not written yet", 8'820, true},
                          Refused{"the source cannot go back", 4'410, false}}) {
    source.may_rewind = r.may_rewind;
    output_rewrite(*out, r.frame);
    host->fire();
    EXPECT_TRUE(host->device.ring() == before) << r.why;
    EXPECT_TRUE(source.rewound_to.empty()) << r.why;
  }

  source.may_rewind = true;
  output_rewrite(*out, 4'410);  // device byte 88,200: ring byte 17,640
  host->fire();
  EXPECT_EQ(source.rewound_to, std::vector<std::uint64_t>{4'410});
  EXPECT_EQ(source.frame, 8'820u);
  EXPECT_EQ(host->device.ring_byte(17'639), 1);
  EXPECT_EQ(host->device.ring_byte(17'640), 2);
  EXPECT_EQ(host->device.ring_byte(35'279), 2);
  EXPECT_EQ(host->device.ring_byte(35'280), 0) << "the lead-in being played is left alone";
  host->fire();  // asked once, done once
  EXPECT_EQ(source.rewound_to.size(), 1u);

  host->device.move_to(70'560);  // half 1 refilled with the frames after the rewritten ones
  host->fire();
  EXPECT_EQ(source.frame, 17'640u);
  EXPECT_EQ(host->device.ring_byte(35'280), 2);
  EXPECT_EQ(late_refills(*out), 0u);
  EXPECT_TRUE(output_stop(*out));
}

}  // namespace
}  // namespace audio
