// The periodic timer on the desktop: the event's own timed pulses (see timer.h).
#include "platform/timer.h"

namespace platform {

bool PeriodicTimer::start(std::uint32_t period_ms, Event& event) {
  stop();
  event.pulse_every(period_ms);
  event_ = &event;
  return true;
}

void PeriodicTimer::stop() {
  if (event_ == nullptr) return;
  event_->pulse_every(0);
  event_ = nullptr;
}

}  // namespace platform
