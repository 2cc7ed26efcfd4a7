// Frame pacing's deadlines, as every host that paces itself keeps them: one display period apart
// in the host clock's ticks, 60 Hz when the display reports no rate, and no burst of catch-up
// frames after a stall.
#include "platform/frame_pacing.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FramePacing, PeriodFromTheDisplayRateInTheClocksTicks) {
  struct Case {
    std::int64_t ticks_per_second;
    int refresh_hz;
    std::int64_t period;
  };
  const Case cases[] = {
      {1'000'000'000, 0, 16'666'666},  // nanoseconds, unknown rate: 60 Hz
      {1'000'000'000, -1, 16'666'666},
      {1'000'000'000, 60, 16'666'666},
      {1'000'000'000, 144, 6'944'444},
      {10'000'000, 0, 166'666},  // a performance counter at 10 MHz
      {10'000'000, 75, 133'333},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.refresh_hz << " Hz on " << c.ticks_per_second);
    EXPECT_EQ(frame_period(c.ticks_per_second, c.refresh_hz), c.period);
  }
}

TEST(FramePacing, DeadlinesStayOnTheGridAndResynchroniseAfterAStall) {
  constexpr std::int64_t period = 16'666'666;
  // On time or a little late: the next deadline is one period on, so no drift accumulates.
  EXPECT_EQ(next_deadline(1000, 1000 + 5'000'000, period), 1000 + period);
  EXPECT_EQ(next_deadline(1000, 1000 + period + 3'000'000, period), 1000 + period);
  EXPECT_EQ(next_deadline(1000, 1000 + 2 * period, period), 1000 + period);
  // More than a period behind: start again one period from now instead of rushing frames.
  EXPECT_EQ(next_deadline(1000, 1000 + 2 * period + 1, period), 1000 + 3 * period + 1);
  EXPECT_EQ(next_deadline(1000, 1000 + 10 * period, period), 1000 + 11 * period);
}

}  // namespace
}  // namespace platform
