// Frame pacing where the presentation does not wait for a real vertical retrace (a virtual
// display, a driver without vsync): absolute deadlines one display period apart, so the frame
// loop neither spins nor drifts. Main thread only.
#pragma once
#include <cstdint>

namespace platform::desktop {

constexpr int default_refresh_hz = 60;  // used when the display reports no rate

// One display period in nanoseconds for a reported refresh rate (0 or less means unknown).
std::int64_t frame_period_ns(int refresh_hz);

// The deadline after `previous` given the time now: one period on, or one period from now when
// the loop has fallen more than a period behind (no burst of catch-up frames).
std::int64_t next_deadline(std::int64_t previous, std::int64_t now, std::int64_t period);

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
