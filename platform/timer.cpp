// The periodic timer's thread (see timer.h). It runs at raised priority where granted, so that
// the audio refill thread is woken on time even when the machine is busy.
#include "platform/timer.h"

#include <chrono>
#include <system_error>

#include "platform/thread.h"

namespace platform {

bool PeriodicTimer::start(std::uint32_t period_ms, Event& event) {
  stop();
  stop_ = false;
  try {
    thread_ = std::thread([this, period_ms, &event] {
      raise_current_thread_priority();
      const auto period = std::chrono::milliseconds(period_ms);
      auto next = std::chrono::steady_clock::now() + period;
      std::unique_lock lock(mutex_);
      while (!stopping_.wait_until(lock, next, [this] { return stop_; })) {
        event.pulse();
        next += period;
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now + period;  // after a long stall, pulse on from now
      }
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void PeriodicTimer::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  stopping_.notify_all();
  thread_.join();
}

}  // namespace platform
