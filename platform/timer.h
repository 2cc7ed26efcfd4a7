// A periodic timer that pulses an Event at a fixed interval on its own thread, keeping to
// absolute deadlines so that the pulses do not drift. The audio output starts it at open with
// 40 ms; a pulse with no thread waiting is lost, as a pulse is.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/event.h"

namespace platform {

class PeriodicTimer {
 public:
  PeriodicTimer() = default;
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;
  ~PeriodicTimer() { stop(); }

  // Pulses `event` every period_ms from now on; false if no thread could be had.
  bool start(std::uint32_t period_ms, Event& event);
  void stop();  // returns once the timer thread has ended; no pulse follows

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stop_ = false;
};

}  // namespace platform
