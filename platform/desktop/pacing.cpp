// Absolute-deadline frame pacing on the monotonic clock.
#include "platform/desktop/pacing.h"

#include <cerrno>
#include <ctime>

namespace platform::desktop {

std::int64_t frame_period_ns(int refresh_hz) {
  const int hz = refresh_hz > 0 ? refresh_hz : default_refresh_hz;
  // Integer division drops the fraction: 60 Hz gives 16,666,666 ns.
  return 1'000'000'000LL / hz;
}

std::int64_t next_deadline(std::int64_t previous, std::int64_t now, std::int64_t period) {
  const std::int64_t next = previous + period;
  // With period 10 and previous 100, a now of 120 still gives 110, already past, so that wait
  // returns at once; 121 gives 131.
  return next + period < now ? now + period : next;
}

std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

void FramePacer::start(int refresh_hz) {
  period_ns_ = frame_period_ns(refresh_hz);
  // Counts as a deadline already met, so the first wait aims one period later.
  deadline_ns_ = monotonic_ns();
}

void FramePacer::wait() {
  if (period_ns_ <= 0) return;
  deadline_ns_ = next_deadline(deadline_ns_, monotonic_ns(), period_ns_);
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline_ns_ / 1'000'000'000LL);
  until.tv_nsec = static_cast<long>(deadline_ns_ % 1'000'000'000LL);
  // The deadline is absolute, so a sleep cut short by a signal resumes without growing longer.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace platform::desktop
