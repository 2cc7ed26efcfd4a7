// The desktop host's frame pacer (platform/frame_pacing.h) on the monotonic clock, for a
// presentation that does not wait for a real vertical retrace. Main thread only.
#pragma once
#include <cstdint>

namespace platform::desktop {

constexpr std::int64_t ns_per_second = 1'000'000'000;

class FramePacer {
 public:
  void start(int refresh_hz);
  // Sleeps until the next deadline (no-op until started).
  void wait();
  bool started() const { return period_ns_ > 0; }

 private:
  std::int64_t period_ns_ = 0;
  std::int64_t deadline_ns_ = 0;
};

// The monotonic clock in nanoseconds.
std::int64_t monotonic_ns();

}  // namespace platform::desktop
