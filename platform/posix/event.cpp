// The auto-reset event with pulse semantics, and its timed pulses (see event.h).
#include "platform/posix/event.h"

#include <algorithm>

namespace platform::posix {

void StdEvent::pulse() {
  {
    std::lock_guard lock(mutex_);
    if (waiting_ <= released_) return;  // nobody left to wake: the pulse is lost
    ++released_;
  }
  wake_.notify_one();
}

void StdEvent::pulse_every(std::uint32_t period_ms) {
  {
    std::lock_guard lock(mutex_);
    period_ = std::chrono::milliseconds(period_ms);
    due_ = Clock::now() + period_;
  }
  wake_.notify_all();  // waiters take up the new deadline
}

// A timed pulse is taken by the first waiter to see its deadline pass; the next deadline is one
// period on, or one period from now after a stall of more than a period (no burst of pulses).
bool StdEvent::wait_for(std::uint32_t timeout_ms) {
  std::unique_lock lock(mutex_);
  const auto limit = Clock::now() + std::chrono::milliseconds(timeout_ms);
  const bool timed = period_.count() > 0;
  if (timed && waiting_ == 0 && due_ <= Clock::now()) {
    // Deadlines passed while nobody waited: those pulses are lost.
    const auto missed = (Clock::now() - due_) / period_ + 1;
    due_ += missed * period_;
  }
  ++waiting_;
  bool pulsed = false;
  while (true) {
    if (released_ > 0) {
      --released_;
      pulsed = true;
      break;
    }
    const auto now = Clock::now();
    if (period_.count() > 0 && due_ <= now) {
      due_ += period_;
      if (due_ + period_ < now) due_ = now + period_;
      pulsed = true;
      break;
    }
    if (now >= limit) break;
    wake_.wait_until(lock, period_.count() > 0 ? std::min(limit, due_) : limit);
  }
  --waiting_;
  return pulsed;
}

}  // namespace platform::posix
