// A periodic timer that pulses an Event at a fixed interval, keeping to absolute deadlines so that
// the pulses do not drift. The audio output starts it at open with 40 ms; a pulse with no thread
// waiting is lost, as a pulse is. On the desktop the event's waiter wakes by itself at each
// deadline (Event::pulse_every), so the timer has no thread of its own; in the page, the page's
// interval timer pulses the event.
#pragma once
#include <cstdint>

#include "platform/event.h"

namespace platform {

class PeriodicTimer {
 public:
  PeriodicTimer() = default;
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;
  ~PeriodicTimer() { stop(); }

  // Pulses `event` every period_ms from now on; false if the timer could not be had.
  bool start(std::uint32_t period_ms, Event& event);
  void stop();  // no pulse follows once it returns

 private:
  Event* event_ = nullptr;  // the event pulsed; null while stopped
};

}  // namespace platform
