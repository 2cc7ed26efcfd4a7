// An auto-reset event with pulse semantics: pulse() wakes one thread that is waiting at that
// moment; with nobody waiting the pulse is lost (it is not remembered for a later wait).
// The periodic timer pulses it, the audio refill thread waits on it. Any thread may call it.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

class Event {
 public:
  void pulse();
  // True when woken by a pulse, false when timeout_ms passed first.
  bool wait_for(std::uint32_t timeout_ms);

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  int waiting_ = 0;   // threads inside wait_for
  int released_ = 0;  // pulses handed to waiting threads, not yet taken
};

}  // namespace platform
