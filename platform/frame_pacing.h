// Frame pacing where the presentation does not wait for a real vertical retrace (a virtual
// display, a driver without vsync, a window the system copies to the screen): absolute deadlines
// one display period apart, so that a frame loop neither spins nor drifts. The rule of every host
// that paces itself (desktop/ on the monotonic clock, win32/ on the performance counter), in the
// clock's own ticks; pure arithmetic, any thread.
#pragma once
#include <cstdint>

namespace platform {

constexpr int default_refresh_hz = 60;  // used when the display reports no rate

// One display period in ticks of a clock that counts `ticks_per_second`, for a reported refresh
// rate (0 or less: unknown).
constexpr std::int64_t frame_period(std::int64_t ticks_per_second, int refresh_hz) {
  return ticks_per_second / (refresh_hz > 0 ? refresh_hz : default_refresh_hz);
}

// The deadline after `previous` given the time now: one period on, or one period from now when
// the loop has fallen more than a period behind (no burst of catch-up frames).
constexpr std::int64_t next_deadline(std::int64_t previous, std::int64_t now,
                                     std::int64_t period) {
  const std::int64_t next = previous + period;
  return next + period < now ? now + period : next;
}

}  // namespace platform
