// Skipping frames without mixing them: what either mixer renders after a skip is byte for byte
// what it renders after a render of the same frames, and the channels stand where that render
// leaves them; from any point inside a tick to any other, across thousands of ticks, through
// channels frozen for hundreds of ticks, ringing out, switched off inside a tick, and at every
// listening rate and interpolation.
#include <gtest/gtest.h>

#include <random>

#include "audio/mixer.h"
#include "tests/audio/scripted_mixer.h"

namespace audio {
namespace {

struct Output {
  std::uint32_t rate;
  Interpolation q;
};

// What comes after a point: the next frames' bytes and where the channels stand (regions by
// their offset in the sample memory, each mixer's silence as -1).
struct Next {
  std::vector<std::uint8_t> bytes;
  std::vector<std::int64_t> channels;
  bool operator==(const Next&) const = default;
};

// Renders `before` frames, passes `passed` more (rendered, or skipped) and tells what comes after
// them for `after` frames.
Next after_passing(const Script& script, Output o, std::uint64_t before, std::uint64_t passed,
                   bool skip, std::size_t after) {
  auto s = std::make_unique<Scripted>(script);
  auto m = o.q == Interpolation::exact ? nullptr : listening(o.rate, o.q);
  const auto render = [&](std::uint64_t frames) {
    std::vector<std::uint8_t> bytes(frames * 4);
    if (m) render_listening(*m, s->mixer, bytes);
    else render_bytes(s->mixer, bytes);
    return bytes;
  };
  render(before);
  if (!skip) render(passed);
  else if (m) skip_listening(*m, s->mixer, passed);
  else skip_frames(s->mixer, passed);
  Next next{render(after), {}};
  const auto at = [&](const std::int8_t* p) {
    return p == s->mixer.silence ? std::ptrdiff_t{-1} : p - memory.ramp;
  };
  for (const MixChannel& c : s->mixer.channels)
    next.channels.insert(next.channels.end(),
                         {c.active, at(c.start), c.length, at(c.play_start), c.play_length, c.pos,
                          c.pos_frac, c.left_gain, c.right_gain});
  return next;
}

// Register writes drawn from a fixed seed, as the listening mixer's own tests draw them: triggers
// of short and long regions with short repeats, new registers, switch-offs, periods from 64 to
// 3,424, silences and frozen channels.
Script random_registers() {
  auto draws = std::make_shared<std::vector<std::uint32_t>>(2'000 * channel_count * 8);
  std::mt19937 random(35);
  for (auto& d : *draws) d = static_cast<std::uint32_t>(random());
  return [draws](MixerState& m, int t) {
    const std::uint32_t* d = &(*draws)[static_cast<std::size_t>(t % 2'000) * channel_count * 8];
    for (std::uint32_t n = 0; n < channel_count; ++n, d += 8) drawn_write(m, n, d, 24);
  };
}

// Each channel in a way a short skip cannot see through: channel 0 plays the slowest note, is
// frozen at volume 0 from tick 3 to tick 400 and resumes from where it stood, stops at tick 450
// (ringing out for some ticks) and starts again at tick 470; channel 1 plays the
// fastest for five ticks, the slowest for 300, the fastest for one tick, and stops (its ring-out
// reads the sample that last tick ended on); channel 2 is a one-shot that ends inside a tick,
// again and again; channel 3 is switched off by a period of 0 and started again.
Script hidden_history() {
  return [](MixerState& m, int t) {
    const std::int8_t* r = memory.ramp;
    if (t == 0) start(m, 0, r + 100, 300, r + 200, 100, max_period, 40);
    if (t == 3 || t == 400) {
      select_channel(m, 0);
      set_channel_volume(m, t == 3 ? 0 : 50);
    }
    if (t == 450) {
      select_channel(m, 0);
      set_channel_dma(m, 0);
    }
    if (t == 470) start(m, 0, r + 500, 300, r + 500, 300, max_period, 40);
    if (t == 0) start(m, 1, r + 1'000, 600, r + 1'000, 600, min_period, 63);
    if (t == 5 || t == 305) {
      select_channel(m, 1);
      set_channel_period(m, t == 5 ? max_period : min_period);
    }
    if (t == 306) {
      select_channel(m, 1);
      set_channel_dma(m, 0);
    }
    if (t % 37 == 0) start(m, 2, r + 2'000 + t % 300, 20 + t % 50, r + 2'000, 1, 113 + t, 63);
    if (t % 90 == 10) start(m, 3, r + 3'000, 400, r + 3'100, 7, 300 + t, 30);
    if (t % 90 == 60) {
      select_channel(m, 3);
      set_channel_period(m, 0);
    }
  };
}

TEST(Skip, WhatFollowsASkipIsWhatFollowsARender) {
  const Output outputs[] = {{44'100, Interpolation::exact},   {22'050, Interpolation::linear},
                            {22'050, Interpolation::smooth},  {44'100, Interpolation::linear},
                            {48'000, Interpolation::smooth},  {96'003, Interpolation::smooth},
                            {192'000, Interpolation::linear}, {192'000, Interpolation::smooth}};
  struct Case {
    const char* name;
    Script script;
    std::vector<std::pair<double, double>> points;  // ticks rendered first, then ticks passed
  };
  const Case cases[] = {
      {"random registers", random_registers(),
       {{0, 0.001}, {0, 0.5}, {0, 1}, {2.3, 0.4}, {2.3, 0.7}, {1, 700}, {3.75, 1'500.2}}},
      {"hidden history", hidden_history(),
       {{0, 399.5}, {0, 400.01}, {2.5, 420}, {1, 305.5}, {0, 306}, {0, 306.2}, {0, 307.99},
        {300, 6.1}, {0, 455.5}, {0, 470.3}, {440, 31}}},
  };
  for (const Output& o : outputs) {
    for (const Case& c : cases) {
      for (const auto& [before, passed] : c.points) {
        SCOPED_TRACE(testing::Message() << o.rate << " Hz, interpolation "
                                        << static_cast<int>(o.q) << ", " << c.name << ": "
                                        << before << " ticks, then " << passed);
        const auto frames = [&](double ticks) {
          return static_cast<std::uint64_t>(ticks * o.rate / ticks_per_second);
        };
        const std::size_t after = o.rate / 10;
        ASSERT_TRUE(after_passing(c.script, o, frames(before), frames(passed), true, after) ==
                    after_passing(c.script, o, frames(before), frames(passed), false, after));
      }
    }
  }
}

}  // namespace
}  // namespace audio
