// An auto-reset event with pulse semantics: pulse() wakes one thread that is waiting at that
// moment; with nobody waiting the pulse is lost (it is not remembered for a later wait).
// The periodic timer pulses it, the audio refill thread waits on it. Any thread may call it.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

class Event {
 public:
  void pulse();
  // True when woken by a pulse, false when timeout_ms passed first.
  bool wait_for(std::uint32_t timeout_ms);
  // From now on pulses the event every period_ms on absolute deadlines, so the pulses do not
  // drift; 0 stops the pulses. A waiting thread wakes by itself at each deadline and takes the
  // pulse there, so the pulses cost no thread and no wake-up of their own; a deadline that
  // passes with nobody waiting is lost, as a pulse is. (The periodic timer's desktop form.)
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

}  // namespace platform
