// The mixers' 32.32 fixed point: a position's parts, and the step an output frame makes at a
// channel's rate, its fraction rounded down.
#include "audio/fixed_point.h"

#include <gtest/gtest.h>

#include "audio/channels.h"

namespace audio {
namespace {

TEST(FixedPoint, PartsComeBackWhole) {
  const std::uint64_t x = fixed(70'000, 0x8000'0001u);
  EXPECT_EQ(whole_of(x), 70'000u);
  EXPECT_EQ(fraction_of(x), 0x8000'0001u);
  EXPECT_EQ(fixed(1, 0), std::uint64_t{1} << 32);
}

TEST(FixedPoint, StepPerOutputFrame) {
  struct Case {
    std::uint32_t rate, output_rate;
    std::uint64_t step;
  };
  const Case cases[] = {
      {44'100, 44'100, fixed(1, 0)},
      {22'050, 44'100, fixed(0, 0x8000'0000u)},
      {chip_clock / min_period, 44'100, fixed(1, 1'102'472'330u)},  // 55,420 Hz
      {chip_clock / 428, 44'100, fixed(0, 807'083'763u)},  // 8,287 Hz, rounded down
      {chip_clock / min_period, 22'050, fixed(2, 2'204'944'661u)},
      {chip_clock / max_period, 192'000, fixed(0, 2'885'681u)},  // 129 Hz
      {0, 44'100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz at " << c.output_rate << " Hz");
    EXPECT_EQ(step_for(c.rate, c.output_rate), c.step);
  }
}

}  // namespace
}  // namespace audio
