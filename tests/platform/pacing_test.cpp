// Frame pacing's deadlines: one display period apart, 60 Hz when the display reports no rate,
// and no burst of catch-up frames after a stall.
#include <gtest/gtest.h>

#include "platform/desktop/pacing.h"

namespace {

using platform::desktop::frame_period_ns;
using platform::desktop::next_deadline;

TEST(FramePacing, PeriodFromTheDisplayRate) {
  EXPECT_EQ(frame_period_ns(0), 16'666'666);  // unknown rate: 60 Hz
  EXPECT_EQ(frame_period_ns(60), 16'666'666);
  EXPECT_EQ(frame_period_ns(144), 6'944'444);
}

TEST(FramePacing, DeadlinesStayOnTheGridAndResynchroniseAfterAStall) {
  constexpr std::int64_t period = 16'666'666;
  // On time or a little late: the next deadline is one period on, so no drift accumulates.
  EXPECT_EQ(next_deadline(1000, 1000 + 5'000'000, period), 1000 + period);
  EXPECT_EQ(next_deadline(1000, 1000 + period + 3'000'000, period), 1000 + period);
  // More than a period behind: start again one period from now instead of rushing frames.
  EXPECT_EQ(next_deadline(1000, 1000 + 10 * period, period), 1000 + 11 * period);
}

}  // namespace
