// The channel operations: reset state, channel selection, clamping of period and volume, and the
// rules for when a channel switches on or off and which region it plays; where ticks fall in
// frames at any rate, and in seconds.
#include "audio/channels.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace audio {
namespace {

// Checks the channel operations by writing through them and reading the mixer's fields back. The
// fixture resets the mixer before each test, which selects channel 0, so tests that never call
// select_channel work on that one. A channel holds two sets of values: start and length, which the
// setters write, and play_start and play_length, which set_channel_dma copies from them when it
// switches the channel on. The tick tests at the end use no mixer.
class Channels : public ::testing::Test {
 protected:
  void SetUp() override { mixer_reset(mixer); }
  MixChannel& current() { return mixer.channels[mixer.current_channel]; }
  MixerState mixer;
  std::int8_t sample[64] = {};
  std::int8_t other[64] = {};
};

TEST_F(Channels, ResetLeavesEveryChannelOffAndSilent) {
  // SetUp has already reset the mixer, so some fields are dirtied first to give this second reset
  // something to undo.
  mixer.initialised = 1;
  mixer.current_channel = 2;
  mixer.channels[1].volume = 40;
  mixer_reset(mixer);
  EXPECT_EQ(mixer.initialised, 0u);
  EXPECT_EQ(mixer.frame_hook, nullptr);
  EXPECT_EQ(mixer.current_channel, 0u);
  // The outer two channels share one side and the inner two the other.
  const std::uint32_t pans[] = {255, 0, 0, 255};
  for (int n = 0; n < channel_count; ++n) {
    const MixChannel& c = mixer.channels[n];
    EXPECT_EQ(c.number, n);
    EXPECT_EQ(c.pan, pans[n]);
    EXPECT_EQ(c.active, 0u);
    EXPECT_EQ(c.volume, 0u);
    EXPECT_EQ(c.rate, 0u);
    EXPECT_EQ(c.length, 0u);
    EXPECT_EQ(c.play_length, 0u);
    // Both pointers lead to the mixer's own silence buffer, not to null.
    EXPECT_EQ(c.start, mixer.silence);
    EXPECT_EQ(c.play_start, mixer.silence);
  }
}

TEST_F(Channels, SelectUsesTheLowTwoBits) {
  // 0xFFFFFFFE ends in binary 10, so it selects channel 2.
  const std::uint32_t cases[][2] = {{7, 3}, {4, 0}, {5, 1}, {2, 2}, {0xFFFFFFFE, 2}};
  for (const auto& [arg, want] : cases) {
    select_channel(mixer, arg);
    EXPECT_EQ(mixer.current_channel, want) << arg;
  }
}

TEST_F(Channels, PeriodIsClampedAndGivesTheRate) {
  // Periods 1 and 10 give the rate of 64, and 30,000 that of 27,392, so both ends are clamped.
  // Between them the rate falls as the period grows: 80 is 1.25 times 64, and 55,420 / 1.25 =
  // 44,336.
  const std::uint32_t cases[][2] = {
      {10, 55'420},     {64, 55'420},    {80, 44'336},           {81, 43'788},  {428, 8'287},
      {27'392, 129},    {30'000, 129},   {0x10000 + 428, 8'287},  {1, 55'420},
  };
  select_channel(mixer, 2);
  for (const auto& [period, rate] : cases) {
    set_channel_period(mixer, period);
    EXPECT_EQ(mixer.channels[2].rate, rate) << period;
  }
}

TEST_F(Channels, PeriodZeroSwitchesOffButKeepsTheRate) {
  set_channel_sample(mixer, sample);
  set_channel_length(mixer, 8);
  set_channel_period(mixer, 428);
  set_channel_dma(mixer, 1);
  ASSERT_EQ(current().active, 1u);
  for (std::uint32_t zero : {0u, 0x10000u}) {  // only the low 16 bits count
    // The previous pass left the channel off, so it is switched on again; otherwise the second
    // zero would prove nothing.
    set_channel_dma(mixer, 1);
    set_channel_period(mixer, zero);
    EXPECT_EQ(current().active, 0u) << zero;
    EXPECT_EQ(current().rate, 8'287u);
  }
  // No new period is written here: the trigger resumes with the kept rate.
  set_channel_dma(mixer, 1);
  EXPECT_EQ(current().active, 1u);
  EXPECT_EQ(current().rate, 8'287u);
}

TEST_F(Channels, VolumeKeepsLowByteAndCapsAt63) {
  // The mask comes before the cap: 300 becomes 300 - 256 = 44, whereas capping first would give
  // 63.
  const std::uint32_t cases[][2] = {{0, 0}, {1, 1}, {63, 63}, {64, 63}, {255, 63}, {300, 44}};
  for (const auto& [arg, want] : cases) {
    set_channel_volume(mixer, arg);
    EXPECT_EQ(current().volume, want) << arg;
  }
}

TEST_F(Channels, NullSampleAndZeroLengthKeepTheRegisters) {
  set_channel_sample(mixer, sample);
  set_channel_sample(mixer, nullptr);
  EXPECT_EQ(current().start, sample);

  // Lengths are given in words of two bytes and stored in bytes, so 12 becomes 24.
  set_channel_length(mixer, 12);
  EXPECT_EQ(current().length, 24u);
  set_channel_dma(mixer, 1);
  // A zero length switches the channel off, yet the stored 24 stays.
  set_channel_length(mixer, 0);
  EXPECT_EQ(current().active, 0u);
  EXPECT_EQ(current().length, 24u);
}

TEST_F(Channels, TriggerRightAfterResetLeavesTheChannelOff) {
  set_channel_dma(mixer, 1);
  EXPECT_EQ(current().active, 0u);
}

TEST_F(Channels, TriggerCopiesRegistersAndLaterWritesWaitForTheRegionEnd) {
  set_channel_sample(mixer, sample);
  set_channel_length(mixer, 32);
  // A position other than zero makes the trigger's rewind visible below.
  current().pos = 17;
  current().pos_frac = 99;
  set_channel_dma(mixer, 1);
  set_channel_sample(mixer, other);
  set_channel_length(mixer, 4);

  const MixChannel& c = current();
  // No period has been set, so a channel can be on while its rate is still 0.
  EXPECT_EQ(c.active, 1u);
  EXPECT_EQ(c.pos, 0);
  EXPECT_EQ(c.pos_frac, 0u);
  EXPECT_EQ(c.play_start, sample);
  EXPECT_EQ(c.play_length, 64u);
  EXPECT_EQ(c.start, other);
  EXPECT_EQ(c.length, 8u);
}

TEST_F(Channels, SwitchOffKeepsRegionAndPositionAndTheNextTriggerStartsOver) {
  set_channel_sample(mixer, sample);
  set_channel_length(mixer, 32);
  set_channel_dma(mixer, 1);
  current().pos = 21;
  set_channel_dma(mixer, 0);
  EXPECT_EQ(current().active, 0u);
  EXPECT_EQ(current().pos, 21);
  EXPECT_EQ(current().play_start, sample);
  // 7 switches the channel on just as 1 does.
  set_channel_dma(mixer, 7);
  EXPECT_EQ(current().active, 1u);
  EXPECT_EQ(current().pos, 0);
}

TEST_F(Channels, OperationsActOnTheSelectedChannelOnly) {
  select_channel(mixer, 3);
  set_channel_volume(mixer, 20);
  set_channel_period(mixer, 428);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(mixer.channels[n].volume, 0u);
    EXPECT_EQ(mixer.channels[n].rate, 0u);
  }
  EXPECT_EQ(mixer.channels[3].volume, 20u);
}

// Tick k starts at frame floor(k x rate / 50): 882 frames each at 44,100 Hz, 441 and 442 in turn
// at 22,050 Hz; a frame lies in the last tick started at or before it.
TEST(Ticks, FramesAndSecondsAtAnyRate) {
  struct Case {
    std::uint64_t tick;
    std::uint32_t rate;
    std::uint64_t start;
  };
  // The last case has a fraction to drop: 3 x 44,056 / 50 = 2,643.36, so tick 3 starts at frame
  // 2,643.
  const Case cases[] = {
      {0, 44'100, 0}, {1, 44'100, 882}, {50, 44'100, 44'100}, {1, 22'050, 441},
      {2, 22'050, 882}, {3, 22'050, 1'323}, {7, 48'000, 6'720}, {3, 44'056, 2'643},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tick " << c.tick << " at " << c.rate << " Hz");
    EXPECT_EQ(tick_start(c.tick, c.rate), c.start);
    EXPECT_EQ(tick_of(c.start, c.rate), c.tick);
    // Tick 0 has no frame before it, and the unsigned subtraction would wrap. For the others, the
    // frame just before the start must still belong to the previous tick.
    if (c.start > 0) {
      EXPECT_EQ(tick_of(c.start - 1, c.rate), c.tick - 1);
    }
  }
  EXPECT_DOUBLE_EQ(ticks_to_seconds(3'840), 76.8);
  EXPECT_DOUBLE_EQ(ticks_to_seconds(1), 0.02);
}

}  // namespace
}  // namespace audio
