// The auto-reset event with pulse semantics (see event.h).
#include "platform/event.h"

#include <chrono>

namespace platform {

void Event::pulse() {
  {
    std::lock_guard lock(mutex_);
    if (waiting_ <= released_) return;  // nobody left to wake: the pulse is lost
    ++released_;
  }
  wake_.notify_one();
}

bool Event::wait_for(std::uint32_t timeout_ms) {
  std::unique_lock lock(mutex_);
  ++waiting_;
  const bool pulsed = wake_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                     [this] { return released_ > 0; });
  --waiting_;
  if (pulsed) --released_;
  return pulsed;
}

}  // namespace platform
