// Absolute-deadline frame pacing on the monotonic clock (see pacing.h).
#include "platform/desktop/pacing.h"

#include <cerrno>
#include <ctime>

#include "platform/frame_pacing.h"

namespace platform::desktop {

std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * ns_per_second + ts.tv_nsec;
}

void FramePacer::start(int refresh_hz) {
  period_ns_ = frame_period(ns_per_second, refresh_hz);
  // Restarting discards the old deadline, so the next wait is reckoned from this moment.
  deadline_ns_ = monotonic_ns();
}

void FramePacer::wait() {
  if (period_ns_ <= 0) return;
  deadline_ns_ = next_deadline(deadline_ns_, monotonic_ns(), period_ns_);
  timespec until{};
  // The nanosecond field must stay below one second, hence the split: 2,500,000,000 ns becomes 2 s
  // and 500,000,000 ns.
  until.tv_sec = static_cast<time_t>(deadline_ns_ / ns_per_second);
  until.tv_nsec = static_cast<long>(deadline_ns_ % ns_per_second);
  // The wake-up time is absolute, so a sleep cut short by a signal resumes towards the same
  // deadline without lengthening the frame; one already past returns at once.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace platform::desktop
