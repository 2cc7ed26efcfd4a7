// The auto-reset event over the standard library's threads (see platform/threads.h), with the
// periodic timer's desktop form built in: timed pulses on absolute deadlines that a waiting thread
// takes by waking itself at each one, so the pulses cost no thread and no wake-up of their own.
// A deadline that passes with nobody waiting is lost, as a pulse is. Any thread.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/threads.h"

namespace platform::posix {

class StdEvent final : public Event {
 public:
  void pulse() override;
  bool wait_for(std::uint32_t timeout_ms) override;
  // From now on pulses every period_ms; 0 stops the pulses.
  void pulse_every(std::uint32_t period_ms);

 private:
  using Clock = std::chrono::steady_clock;

  std::mutex mutex_;
  std::condition_variable wake_;
  int waiting_ = 0;   // threads inside wait_for
  int released_ = 0;  // pulses handed to waiting threads, not yet taken
  Clock::duration period_{0};  // of the timed pulses; 0 while there are none
  Clock::time_point due_{};    // the next timed pulse
};

}  // namespace platform::posix
