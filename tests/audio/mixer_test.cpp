// The mixer's arithmetic: steps from rates, gains, the quarter-way interpolation, region wraps
// that carry the overshoot, switching off on one-word regions, frozen channels and the 16-bit
// conversion, checked against worked numbers; and spans of any length giving the same stream.
#include "audio/mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace audio {
namespace {

constexpr std::uint32_t one_byte_per_frame = platform::sound_rate;  // rate giving step 1.0

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer_reset(mixer);
    mixer.initialised = 1;
  }
  // Points channel n at `region` (bytes) as both playing region and registers, switched on.
  MixChannel& play(int n, const std::int8_t* region, std::uint32_t bytes, std::uint32_t volume,
                   std::uint32_t rate) {
    MixChannel& c = mixer.channels[n];
    c.start = c.play_start = region;
    c.length = c.play_length = bytes;
    c.volume = volume;
    c.rate = rate;
    c.active = 1;
    return c;
  }
  void clear_accumulator() { std::memset(mixer.accumulator, 0, sizeof mixer.accumulator); }
  std::int16_t out_sample(int index) {  // from `half`, little-endian
    const std::uint8_t* p = half + 2 * index;
    return static_cast<std::int16_t>(p[0] | (p[1] << 8));
  }
  MixerState mixer;
  std::uint8_t half[half_bytes];
};

TEST_F(Mixer, StepIsRateOver44100In32Point32) {
  struct Case { std::uint32_t period; std::uint32_t step, step_frac; };
  const Case cases[] = {
      {64, 1, 1'102'472'330}, {80, 1, 22'984'405}, {81, 0, 4'264'581'132u}, {428, 0, 807'083'763}};
  std::int8_t region[16] = {};
  for (const Case& k : cases) {
    mixer_reset(mixer);
    MixChannel& c = play(0, region, 8, 10, 0);
    set_channel_period(mixer, k.period);
    mix_channel(mixer, c);
    EXPECT_EQ(c.step, k.step) << k.period;
    EXPECT_EQ(c.step_frac, k.step_frac) << k.period;
  }
  MixChannel& c = play(0, region, 8, 10, platform::sound_rate);
  mix_channel(mixer, c);
  EXPECT_EQ(c.step, 1u);
  EXPECT_EQ(c.step_frac, 0u);
}

TEST_F(Mixer, GainFromVolumeAndPan) {
  struct Case { int channel; std::uint32_t volume; std::int32_t left, right; };
  const Case cases[] = {{0, 1, 65'280, 0},        {1, 2, 0, 3 * 65'280},
                        {0, 32, 50 * 65'280, 0},  {3, 63, 98 * 65'280, 0},
                        {2, 63, 0, 98 * 65'280}};
  std::int8_t region[8] = {};
  for (const Case& k : cases) {
    MixChannel& c = play(k.channel, region, 4, k.volume, 8'287);
    mix_channel(mixer, c);
    EXPECT_EQ(c.left_gain, k.left) << k.channel << " " << k.volume;
    EXPECT_EQ(c.right_gain, k.right) << k.channel << " " << k.volume;
  }
}

TEST_F(Mixer, InterpolationGoesAtMostAQuarterWayAndRoundsDown) {
  struct Case { std::int8_t s0, s1; std::uint32_t pos_frac; std::int32_t want; };
  const Case cases[] = {{0, 100, 0xFFFFFFFF, 24},
                        {0, -100, 0xFFFFFFFF, -25},
                        {0, -1, 1u << 18, -1},     // weight 1
                        {0, -1, (1u << 18) - 1, 0},  // weight 0: bits below the top 14 ignored
                        {50, 50, 0x80000000, 50},
                        {-128, 127, 0, -128}};
  for (const Case& k : cases) {
    std::int8_t region[8] = {k.s0, k.s1, k.s1, k.s1, k.s1};
    clear_accumulator();
    MixChannel& c = play(0, region, 4, 1, 8'287);
    c.pos = 0;
    c.pos_frac = k.pos_frac;
    mix_channel(mixer, c);
    EXPECT_EQ(mixer.accumulator[0][0], k.want * 65'280) << int(k.s0) << " " << int(k.s1);
  }
}

TEST_F(Mixer, ConstantSamplesGiveTheExtremeOutputValues) {
  struct Case { std::int8_t value; bool both_left; std::int16_t left; };
  const Case cases[] = {{127, false, 12'397}, {-128, true, -24'990}, {127, true, 24'794}};
  for (const Case& k : cases) {
    std::vector<std::int8_t> region(65, k.value);
    mixer_reset(mixer);
    mixer.initialised = 1;
    play(0, region.data(), 64, 63, 8'287);
    if (k.both_left) play(3, region.data(), 64, 63, 8'287);
    render_bytes(mixer, half);
    for (int i = 0; i < half_bytes / 2; i += 2) {
      ASSERT_EQ(out_sample(i), k.left) << i;
      ASSERT_EQ(out_sample(i + 1), 0) << i;
    }
  }
}

TEST_F(Mixer, SilentHalfStillCallsTheHookTenTimes) {
  int calls = 0;
  mixer.frame_hook = [](void* n) { ++*static_cast<int*>(n); };
  mixer.hook_context = &calls;
  std::memset(half, 0xAA, sizeof half);
  render_bytes(mixer, half);
  EXPECT_EQ(calls, 10);
  for (std::uint8_t b : half) ASSERT_EQ(b, 0);
}

TEST_F(Mixer, NothingHappensWhileNotInitialised) {
  int calls = 0;
  mixer.frame_hook = [](void* n) { ++*static_cast<int*>(n); };
  mixer.hook_context = &calls;
  mixer.initialised = 0;
  std::memset(half, 0xAA, sizeof half);
  render_bytes(mixer, half);
  EXPECT_EQ(calls, 0);
  for (std::uint8_t b : half) ASSERT_EQ(b, 0xAA);
}

TEST_F(Mixer, WhatTheHookWritesIsHeardInTheSameTick) {
  static std::int8_t region[33];
  std::memset(region, 100, sizeof region);
  mixer.frame_hook = [](void* m) {
    MixerState& mx = *static_cast<MixerState*>(m);
    select_channel(mx, 1);
    set_channel_sample(mx, region);
    set_channel_length(mx, 16);
    set_channel_dma(mx, 1);
    set_channel_period(mx, 428);
    set_channel_volume(mx, 32);
  };
  mixer.hook_context = &mixer;
  render_frame(mixer);
  EXPECT_EQ(mixer.accumulator[0][1], 100 * 50 * 65'280);
  EXPECT_EQ(mixer.accumulator[0][0], 0);
}

TEST_F(Mixer, WrapCarriesTheOvershootIntoTheRepeatRegion) {
  std::int8_t first[33];
  std::memset(first, 10, sizeof first);
  std::int8_t repeat[41];
  for (int k = 0; k < 41; ++k) repeat[k] = static_cast<std::int8_t>(2 * k);
  MixChannel& c = play(0, first, 32, 1, 3 * one_byte_per_frame);
  c.start = repeat;
  c.length = 40;
  c.pos = 30;
  c.pos_frac = 0x80000000;  // 30.5, then 33.5 -> 1.5 in the repeat region
  clear_accumulator();
  mix_channel(mixer, c);
  // 30.5 in the first region; 1.5 in the repeat (2 + (2 x 8,192) >> 16 = 2); 4.5; 7.5 ...
  EXPECT_EQ(mixer.accumulator[0][0], 10 * 65'280);
  EXPECT_EQ(mixer.accumulator[1][0], 2 * 65'280);
  EXPECT_EQ(mixer.accumulator[2][0], 8 * 65'280);
  EXPECT_EQ(mixer.accumulator[3][0], 14 * 65'280);
  EXPECT_EQ(c.play_start, repeat);
  EXPECT_EQ(c.play_length, 40u);
  EXPECT_EQ(c.loop_end, 40);
  EXPECT_EQ(c.pos_frac, 0x80000000u);
}

TEST_F(Mixer, StepLongerThanTheRegionWrapsAsOftenAsNeeded) {
  std::int8_t region[5] = {1, 2, 3, 4, 0};
  MixChannel& c = play(0, region, 4, 1, 9 * one_byte_per_frame);
  clear_accumulator();
  mix_channel(mixer, c);
  // Positions 0, 9 -> 1, 10 -> 2, 11 -> 3, 12 -> 0, ...
  const int want[] = {1, 2, 3, 4, 1, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mixer.accumulator[i][0], want[i] * 65'280) << i;
  EXPECT_EQ(c.active, 1u);
}

TEST_F(Mixer, SampleWithoutLoopPlaysOnceAndSwitchesOffAtTheWrap) {
  std::int8_t sample[65];
  std::memset(sample, 5, sizeof sample);
  MixChannel& c = play(0, sample, 64, 1, one_byte_per_frame);
  c.length = 2;  // repeat of one word: no loop
  clear_accumulator();
  mix_channel(mixer, c);
  for (int i = 0; i < tick_frames; ++i)
    ASSERT_EQ(mixer.accumulator[i][0], i < 64 ? 5 * 65'280 : 0) << i;
  EXPECT_EQ(c.active, 0u);
}

TEST_F(Mixer, OneWordRegionSwitchesOffOnlyOnceItWouldSound) {
  std::int8_t sample[4] = {9, 9, 9, 9};
  set_channel_sample(mixer, sample);
  set_channel_length(mixer, 1);
  set_channel_dma(mixer, 1);
  MixChannel& c = mixer.channels[0];
  ASSERT_EQ(c.active, 1u);
  render_frame(mixer);  // volume and rate still 0: skipped, stays on
  EXPECT_EQ(c.active, 1u);
  set_channel_volume(mixer, 40);
  set_channel_period(mixer, 428);
  render_frame(mixer);
  EXPECT_EQ(c.active, 0u);
  EXPECT_EQ(mixer.accumulator[0][0], 0);
}

TEST_F(Mixer, ChannelAtVolumeZeroIsFrozenAndResumesInPlace) {
  std::vector<std::int8_t> region(4'097);
  for (std::size_t k = 0; k < region.size(); ++k) region[k] = static_cast<std::int8_t>(k * 7);
  MixChannel& c = play(0, region.data(), 4'096, 32, 8'287);
  render_frame(mixer);
  const std::int32_t pos = c.pos;
  const std::uint32_t frac = c.pos_frac;
  ASSERT_GT(pos, 0);
  c.volume = 0;
  for (int f = 0; f < 3; ++f) render_frame(mixer);
  EXPECT_EQ(c.pos, pos);
  EXPECT_EQ(c.pos_frac, frac);
  EXPECT_EQ(mixer.accumulator[5][0], 0);

  // Resumes exactly where a channel that was never silenced would be after one tick.
  MixerState twin;
  mixer_reset(twin);
  MixChannel& t = twin.channels[0];
  t = c;
  c.volume = 32;
  render_frame(mixer);
  t.volume = 32;
  render_frame(twin);
  EXPECT_EQ(std::memcmp(mixer.accumulator, twin.accumulator, sizeof twin.accumulator), 0);
  EXPECT_EQ(c.pos, t.pos);
}

TEST_F(Mixer, PositionsCarryAcrossTicksAndHalves) {
  // One long ramp played at a fractional step: ten separate ticks give exactly what one
  // continuous pass of the same arithmetic gives.
  std::vector<std::int8_t> region(20'001);
  for (std::size_t k = 0; k < region.size(); ++k) region[k] = static_cast<std::int8_t>(k * 13);
  play(1, region.data(), 20'000, 45, 17'000);
  render_bytes(mixer, half);

  const std::uint64_t step = (std::uint64_t{0} << 32) |
                             ((std::uint64_t{17'000} << 32) / platform::sound_rate);
  const std::int32_t gain = ((45 * 50) >> 5) * 255 * 256;
  std::uint64_t pos = 0;
  for (int i = 0; i < half_bytes / 4; ++i) {
    const auto whole = static_cast<std::uint32_t>(pos >> 32);
    const std::int32_t s0 = region[whole], s1 = region[whole + 1];
    const std::int32_t f = static_cast<std::int32_t>(static_cast<std::uint32_t>(pos) >> 18);
    const std::int32_t s = s0 + (((s1 - s0) * f) >> 16);
    ASSERT_EQ(out_sample(2 * i + 1), static_cast<std::int16_t>((s * gain) >> 16)) << i;
    ASSERT_EQ(out_sample(2 * i), 0);
    pos += step;
  }
}

// A caller may ask for any whole number of frames: a tick cut off by the end of one span is
// finished by the next, and the hook still runs once per 882 frames.
TEST_F(Mixer, SpansOfAnyLengthGiveTheSameStream) {
  std::vector<std::int8_t> region(4'001);
  for (std::size_t k = 0; k < region.size(); ++k) region[k] = static_cast<std::int8_t>(k * 7);
  struct Run {
    MixerState m;
    int ticks = 0;
  };
  auto start = [&](Run& r) {
    mixer_reset(r.m);
    r.m.initialised = 1;
    r.m.frame_hook = [](void* run) {
      Run& x = *static_cast<Run*>(run);
      select_channel(x.m, 2);
      set_channel_volume(x.m, static_cast<std::uint32_t>(1 + x.ticks++ % 63));
    };
    r.m.hook_context = &r;
    MixChannel& c = r.m.channels[2];
    c.start = c.play_start = region.data();
    c.length = c.play_length = 4'000;
    c.rate = 23'456;
    c.active = 1;
  };
  auto whole = std::make_unique<Run>(), pieces = std::make_unique<Run>();
  start(*whole);
  start(*pieces);
  std::vector<std::uint8_t> expected(3 * half_bytes), got(expected.size());
  for (int h = 0; h < 3; ++h) render_bytes(whole->m, {expected.data() + h * half_bytes, half_bytes});
  const std::size_t sizes[] = {4, 3'524, 3'528, 3'532, 400, 7'060, 17'640};
  std::size_t at = 0;
  for (int k = 0; at < got.size(); ++k) {
    const std::size_t n = std::min(sizes[k % std::size(sizes)], got.size() - at);
    render_bytes(pieces->m, {got.data() + at, n});
    at += n;
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(pieces->ticks, whole->ticks);
}

// A frame skipped leaves every channel exactly where mixing it would: no wrap, a wrap into the
// registers' region, a step longer than the new region (several wraps a sample), a start already
// past the end, a switch-off on a one-word region at the first wrap, a silent or stopped channel.
TEST_F(Mixer, SkippingAFrameLeavesTheChannelWhereMixingWould) {
  // Room past every region: the mixer reads the byte after a region's last one.
  std::int8_t a[8'000] = {}, b[256] = {};
  struct Case {
    const char* what;
    std::uint32_t play_bytes, register_bytes, volume, rate;
    std::int32_t pos;
    std::uint32_t pos_frac;
  };
  const Case cases[] = {
      {"no wrap", 4'000, 64, 40, 8'287, 0, 0},
      {"one wrap", 1'000, 64, 40, 88'200, 17, 0x8000'0000u},
      {"many wraps", 64, 8, 40, 3'546'895 / 64, 3, 12'345},
      {"several a sample", 8, 4, 40, 3'546'895 / 64, 0, 0},
      {"past the end", 100, 64, 40, 30'000, 150, 77},
      {"off at the wrap", 200, 2, 40, 44'100, 10, 0},
      {"silent", 4'000, 64, 0, 8'287, 5, 0},
      {"stopped", 4'000, 64, 40, 0, 5, 0},
      {"one word", 2, 64, 40, 8'287, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (int frame = 0; frame < 3; ++frame) {
      MixChannel& c = play(1, a, k.play_bytes, k.volume, k.rate);
      c.start = b;
      c.length = k.register_bytes;
      c.pos = k.pos;
      c.pos_frac = k.pos_frac + static_cast<std::uint32_t>(frame) * 0x1234'5678u;
      MixChannel skipped = c;
      clear_accumulator();
      mix_channel(mixer, c);
      skip_channel(skipped);
      EXPECT_TRUE(skipped == c) << "frame " << frame << ": pos " << skipped.pos << " vs " << c.pos
                                << ", frac " << skipped.pos_frac << " vs " << c.pos_frac;
    }
  }
}

}  // namespace
}  // namespace audio
