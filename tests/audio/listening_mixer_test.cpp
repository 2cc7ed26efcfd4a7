// The listening mixer: its channels move through regions, wraps, switch-offs and frozen frames
// exactly as under the exact mixer; ticks land on floor(k x rate / 50) at every rate; levels and
// pans match the exact mixer's; the kernel reads across a wrap into the next region; a channel
// that stops rings out from where it stood to exact silence; any split of a render gives the same
// stream. The
// spectrum of held notes is checked in tests/tools (tone_spectrum_test).
#include "audio/listening_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "audio/mixer.h"
#include "audio/sinc_reader_avx2.h"
#include "tests/audio/scripted_mixer.h"

namespace audio {
namespace {

TEST(ListeningMixer, ChannelsMoveAsUnderTheExactMixer) {
  // At 44,100 Hz the step is the exact mixer's, so after every tick the registers must agree.
  const Script script = [](MixerState& m, int t) {
    const std::int8_t* r = memory.ramp;
    if (t == 0) {
      start(m, 0, r, 32, r + 16, 8, 254, 40);          // sample, then a 16-byte loop
      start(m, 1, r + 100, 20, r + 100, 1, 113, 63);   // no loop: off at the wrap
      start(m, 2, r + 200, 2, r + 200, 2, 64, 20);     // 4-byte loop, steps of 1.26
      start(m, 3, r + 300, 1, r + 300, 1, 428, 30);    // one word: off once it sounds
    }
    if (t == 2) {  // new registers for channel 0, heard from its next wrap
      select_channel(m, 0);
      set_channel_sample(m, r + 1'000);
      set_channel_length(m, 3);
    }
    if (t == 3) start(m, 3, r + 400, 600, r + 400, 600, 300, 0);  // frozen at volume 0
    if (t == 5) {  // channel 3 resumes
      select_channel(m, 3);
      set_channel_volume(m, 50);
    }
    if (t == 6) start(m, 1, r + 2'000, 50, r + 2'010, 4, 160, 63);
    if (t == 8) {
      select_channel(m, 0);
      set_channel_dma(m, 0);
    }
    if (t == 9) {
      select_channel(m, 2);
      set_channel_period(m, 0);
    }
    if (t == 10) {  // a one-shot that ends exactly with the tick: off at the next one's start
      start(m, 2, r + 3'000, 441, r + 3'000, 1, 428, 50);
      m.channels[2].rate = platform::sound_rate;
    }
  };
  for (const Interpolation q : {Interpolation::linear, Interpolation::smooth}) {
    auto exact = std::make_unique<Scripted>(script);
    auto heard = std::make_unique<Scripted>(script);
    auto m = listening(platform::sound_rate, q);
    for (int t = 0; t < 14; ++t) {
      render_frame(exact->mixer);
      render(*m, heard->mixer, tick_frames);
      for (int n = 0; n < channel_count; ++n) {
        const MixChannel& a = exact->mixer.channels[n];
        const MixChannel& b = heard->mixer.channels[n];
        SCOPED_TRACE(testing::Message() << "tick " << t << " channel " << n);
        EXPECT_EQ(b.active, a.active);
        EXPECT_EQ(b.play_start, a.play_start);
        EXPECT_EQ(b.play_length, a.play_length);
        EXPECT_EQ(b.loop_end, a.loop_end);
        EXPECT_EQ(b.pos, a.pos);
        EXPECT_EQ(b.pos_frac, a.pos_frac);
        EXPECT_EQ(b.left_gain, a.left_gain);
        EXPECT_EQ(b.right_gain, a.right_gain);
      }
    }
  }
}

// The same over 3,000 ticks of register writes drawn from a fixed seed: triggers of regions of
// one to 600 words with short repeats, new registers, switch-offs, periods from 64 (above the
// output rate) to 3,424, silences, and a rate of exactly one byte a frame.
TEST(ListeningMixer, ChannelsMoveAsUnderTheExactMixerWhateverTheRegistersDo) {
  std::mt19937 random(25);
  std::vector<std::uint32_t> draws(3'000 * channel_count * 8);
  for (auto& d : draws) d = static_cast<std::uint32_t>(random());
  const Script script = [&draws](MixerState& m, int t) {
    const std::uint32_t* d = &draws[static_cast<std::size_t>(t) * channel_count * 8];
    for (std::uint32_t n = 0; n < channel_count; ++n, d += 8)
      if (!drawn_write(m, n, d, 16) && d[0] % 16 == 6) m.channels[n].rate = platform::sound_rate;
  };
  for (const Interpolation q : {Interpolation::linear, Interpolation::smooth}) {
    auto exact = std::make_unique<Scripted>(script);
    auto heard = std::make_unique<Scripted>(script);
    auto m = listening(platform::sound_rate, q);
    for (int t = 0; t < 3'000; ++t) {
      render_frame(exact->mixer);
      render(*m, heard->mixer, tick_frames);
      for (int n = 0; n < channel_count; ++n) {
        const MixChannel& a = exact->mixer.channels[n];
        const MixChannel& b = heard->mixer.channels[n];
        // Regions in sample memory by their offset; each mixer's silence as -1.
        const auto at = [](const MixerState& x, const std::int8_t* p) {
          return p == x.silence ? std::ptrdiff_t{-1} : p - memory.ramp;
        };
        ASSERT_TRUE(a.active == b.active &&
                    at(exact->mixer, a.play_start) == at(heard->mixer, b.play_start) &&
                    a.play_length == b.play_length && a.pos == b.pos &&
                    a.pos_frac == b.pos_frac && a.left_gain == b.left_gain)
            << "tick " << t << " channel " << n << ": active " << b.active << "/" << a.active
            << ", region " << at(heard->mixer, b.play_start) << "+" << b.play_length << "/"
            << at(exact->mixer, a.play_start) << "+" << a.play_length << ", position " << b.pos
            << "." << b.pos_frac << "/" << a.pos << "." << a.pos_frac << ", gain " << b.left_gain
            << "/" << a.left_gain;
      }
    }
  }
}

// The AVX2 reading (four frames at a time) gives the same bytes as the generic one, frame for
// frame: random registers as above, some channels panned to both sides, renders of odd lengths
// (so that batches end anywhere), at rates where channels run slower and faster than the output.
TEST(ListeningMixer, FourFramesAtATimeGiveTheSameBytes) {
  if (!sinc_avx2_available()) GTEST_SKIP() << "the processor has no AVX2";
  std::mt19937 random(36);
  std::vector<std::uint32_t> draws(400 * channel_count * 8);
  for (auto& d : draws) d = static_cast<std::uint32_t>(random());
  const Script script = [&draws](MixerState& m, int t) {
    const std::uint32_t* d = &draws[static_cast<std::size_t>(t % 400) * channel_count * 8];
    for (std::uint32_t n = 0; n < channel_count; ++n, d += 8) {
      select_channel(m, n);
      const std::int8_t* r = memory.ramp + d[1] % 2'000;
      if (d[0] % 4 == 0)
        start(m, n, r, 1 + d[2] % 600, r + d[3] % 64, 1 + d[4] % 40, 64 + d[6] % 3'361,
              1 + d[7] % 64);
      if (d[0] % 8 == 1) m.channels[n].pan = d[5] % 256;
    }
  };
  for (const std::uint32_t rate : {22'050u, 44'100u, 48'000u, 96'001u}) {
    auto wide = std::make_unique<Scripted>(script), narrow = std::make_unique<Scripted>(script);
    auto a = listening(rate, Interpolation::smooth), b = listening(rate, Interpolation::smooth);
    b->avx2 = false;
    for (std::size_t k = 0; k < 150; ++k) {
      const std::size_t frames = 1 + (k * 997) % 1'500;
      ASSERT_EQ(render(*a, wide->mixer, frames), render(*b, narrow->mixer, frames))
          << rate << " Hz, render " << k;
    }
  }
}

TEST(ListeningMixer, TickKStartsAtFrameFloorOfKTimesRateOver50) {
  for (const std::uint32_t rate : {22'050u, 44'100u, 48'000u, 44'123u, 191'999u, 192'000u}) {
    std::vector<std::uint64_t> starts;
    std::uint64_t frame = 0;
    Scripted s([&](MixerState&, int) { starts.push_back(frame); });
    auto m = listening(rate, Interpolation::smooth);
    for (std::uint8_t bytes[4]; frame < 2 * rate; ++frame) render_listening(*m, s.mixer, bytes);
    ASSERT_EQ(starts.size(), 100u) << rate;
    for (std::size_t k = 0; k < starts.size(); ++k)
      ASSERT_EQ(starts[k], k * std::uint64_t{rate} / 50) << rate << " tick " << k;
  }
}

TEST(ListeningMixer, ConstantRegionsKeepTheExactMixersLevelsAcrossWraps) {
  struct Case { Interpolation q; std::uint32_t rate, period; bool both_left; std::int16_t left; };
  const Case cases[] = {{Interpolation::linear, 48'000, 428, false, 12'397},
                        {Interpolation::smooth, 48'000, 428, false, 12'397},
                        {Interpolation::smooth, 48'000, 113, true, 24'795},  // rounded
                        {Interpolation::smooth, 192'000, 3'424, false, 12'397},
                        // the source outruns the output: the stretched kernel
                        {Interpolation::smooth, 22'050, 64, false, 12'397}};
  for (const Case& k : cases) {
    Scripted s([&](MixerState& m, int t) {
      if (t > 0) return;
      // 16 words at 0, then a loop of the 16 at 33: the kernel must read on into the loop,
      // not the -128 that follows each region in memory.
      start(m, 0, memory.level, 16, memory.level + 33, 16, k.period, 63);
      if (k.both_left) start(m, 3, memory.level, 16, memory.level + 33, 16, k.period, 63);
    });
    auto m = listening(k.rate, k.q);
    const auto v = render(*m, s.mixer, k.rate / 5);
    SCOPED_TRACE(testing::Message() << k.rate << " Hz, period " << k.period);
    // After the first source samples have filled the kernel from silence, the level holds.
    // (The kernel reaches 16 source samples, or 16 output frames' worth when stretched.)
    const double source = chip_clock / k.period;
    const double reach = sinc_half_taps * std::max(1.0, source / k.rate);
    const auto filled = static_cast<std::size_t>((reach + 1) * k.rate / source) + 1;
    for (std::size_t i = filled; i < v.size() / 2; ++i) {
      ASSERT_EQ(v[2 * i], k.left) << i;
      ASSERT_EQ(v[2 * i + 1], 0) << i;
    }
  }
}

TEST(ListeningMixer, ChannelThatStopsRingsOutToSilence) {
  // A one-shot sample ends inside a tick; another channel is switched off between ticks; a third
  // one-shot ends exactly where a tick does (960 bytes at one byte a frame), so that it goes off
  // at the next tick's first frame.
  for (const Interpolation q : {Interpolation::linear, Interpolation::smooth}) {
    Scripted s([](MixerState& m, int t) {
      if (t == 0) {
        start(m, 0, memory.level, 16, memory.level, 1, 428, 63);  // 32 bytes at 8,287 Hz
        start(m, 1, memory.ramp, 2'000, memory.ramp, 2'000, 428, 63);
        start(m, 3, memory.ramp, 480, memory.ramp, 1, 428, 63);
        m.channels[3].rate = 48'000;
      }
      if (t == 1) {
        select_channel(m, 1);
        set_channel_dma(m, 0);
      }
    });
    auto m = listening(48'000, q);
    const auto v = render(*m, s.mixer, 3 * 960);
    // 32 source bytes last 185 frames; the kernel reaches 16 samples (93 frames at 8,287 Hz)
    // past the end; channel 3 adds to the left from frame 0 to 960 and rings out for 16 frames.
    constexpr std::size_t reach = sinc_half_taps;
    auto sounds = [&](std::size_t from, std::size_t to, int side) {
      for (std::size_t i = from; i < to; ++i)
        if (v[2 * i + side] != 0) return true;
      return false;
    };
    EXPECT_TRUE(sounds(100, 180, 0));
    EXPECT_TRUE(sounds(950, 960, 0));
    for (std::size_t i = 960 + reach; i < v.size() / 2; ++i)
      ASSERT_EQ(v[2 * i], 0) << "left " << i;
    EXPECT_TRUE(sounds(900, 960, 1));
    for (std::size_t i = 960 + reach * 48'000 / 8'287 + 1; i < v.size() / 2; ++i)
      ASSERT_EQ(v[2 * i + 1], 0) << "right " << i;
    for (const int n : {0, 1, 3}) EXPECT_EQ(s.mixer.channels[n].active, 0u) << n;
  }
}

// A channel faster than the output, switched off between two ticks, rings out from the sample
// its last tick ended on (a constant level here), not from whatever an older tick left behind.
TEST(ListeningMixer, ARingOutGoesOnFromTheSampleTheLastTickEndedOn) {
  for (const Interpolation q : {Interpolation::linear, Interpolation::smooth}) {
    Scripted s([](MixerState& m, int t) {
      if (t == 0) start(m, 0, memory.level, 16, memory.level, 16, min_period, 63);
      if (t == 1) set_channel_dma(m, 0);
    });
    auto m = listening(22'050, q);
    const auto v = render(*m, s.mixer, 2 * 441);
    SCOPED_TRACE(static_cast<int>(q));
    const std::int16_t held = v[2 * 440];
    EXPECT_EQ(held, 12'397);  // the level of 127 at full volume
    EXPECT_GT(v[2 * 441], 0);
    EXPECT_LE(v[2 * 441], held);
  }
}

TEST(ListeningMixer, SpansOfAnyLengthGiveTheSameStream) {
  const Script script = [](MixerState& m, int t) {
    if (t == 0) start(m, 2, memory.ramp, 2'000, memory.ramp + 64, 100, 200, 1);
    select_channel(m, 2);
    set_channel_volume(m, static_cast<std::uint32_t>(1 + t % 63));
  };
  for (const Interpolation q : {Interpolation::linear, Interpolation::smooth}) {
    auto whole = std::make_unique<Scripted>(script), pieces = std::make_unique<Scripted>(script);
    auto a = listening(44'123, q), b = listening(44'123, q);
    const auto expected = render(*a, whole->mixer, 44'123);
    std::vector<std::int16_t> got;
    const std::size_t sizes[] = {1, 881, 882, 883, 100, 1'765, 4'410, 3};
    for (std::size_t k = 0; got.size() < expected.size(); ++k) {
      const std::size_t left = (expected.size() - got.size()) / 2;
      const std::size_t n = std::min(sizes[k % std::size(sizes)], left);
      const auto piece = render(*b, pieces->mixer, n);
      got.insert(got.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(pieces->ticks, whole->ticks);
  }
}

TEST(ListeningMixer, NothingHappensWhileNotInitialised) {
  Scripted s(nullptr);
  s.mixer.initialised = 0;
  auto m = listening(48'000, Interpolation::smooth);
  std::uint8_t bytes[400];
  std::memset(bytes, 0xAA, sizeof bytes);
  render_listening(*m, s.mixer, bytes);
  EXPECT_EQ(s.ticks, 0);
  for (const std::uint8_t b : bytes) ASSERT_EQ(b, 0xAA);
}

TEST(ListeningMixer, PlaysLinearAndSmoothFrom22050To192000Hz) {
  struct Case { std::uint32_t rate; Interpolation q; bool supported; };
  const Case cases[] = {{22'049, Interpolation::smooth, false}, {22'050, Interpolation::smooth, true},
                        {192'000, Interpolation::linear, true}, {192'001, Interpolation::linear, false},
                        {44'100, Interpolation::exact, false},  {0, Interpolation::smooth, false}};
  for (const Case& k : cases)
    EXPECT_EQ(listening_supports(k.rate, k.q), k.supported) << k.rate;
}

}  // namespace
}  // namespace audio
