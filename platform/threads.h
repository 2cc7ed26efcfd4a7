// Threads, an auto-reset event and a periodic timer, as a host with threads offers them: what the
// sound output's refill thread runs on, and what the intro's start-up shares its work with. The
// objects are made by a host's Threads and work only with others from the same Threads. A host
// whose program runs on one thread (the browser) has none; see SoundHost::call_every. Any thread.
#pragma once
#include <cstdint>
#include <memory>

namespace platform {

// A wait that never gives up.
constexpr std::uint32_t wait_forever = 0xFFFF'FFFFu;

// An auto-reset event with pulse semantics: pulse() wakes one thread that is waiting at that
// moment; with nobody waiting the pulse is lost (it is not kept for a later wait).
class Event {
 public:
  virtual ~Event() = default;
  virtual void pulse() = 0;
  // True when woken by a pulse, false when timeout_ms passed first.
  virtual bool wait_for(std::uint32_t timeout_ms) = 0;
};

// A thread created suspended that, once resumed, runs one pass of its work after another until a
// pass says to end. Destroying one that has not ended leaves it to the process's end.
class Thread {
 public:
  // One pass of the thread's work; false to end the thread.
  using Pass = bool (*)(void* arg);

  virtual ~Thread() = default;
  // The highest scheduling class the system grants (time-critical); refusal is ignored.
  virtual void raise_priority() = 0;
  virtual void resume() = 0;  // no effect when already resumed
  // True once the thread has ended; false if it still runs after timeout_ms (wait_forever: none).
  virtual bool join_for(std::uint32_t timeout_ms) = 0;
};

// What a periodic timer calls on a host without threads (SoundHost::call_every).
using TimerStep = void (*)(void* arg);

// A periodic timer, running from its start until it is destroyed.
class Timer {
 public:
  virtual ~Timer() = default;
};

class Threads {
 public:
  virtual ~Threads() = default;
  // An event, not signalled; null when the system gives none.
  virtual std::unique_ptr<Event> create_event() = 0;
  // A thread that runs pass(arg) once resumed; null when the system gives none.
  virtual std::unique_ptr<Thread> create_suspended(Thread::Pass pass, void* arg) = 0;
  // Pulses `event` every period_ms from now on, on absolute deadlines so that the pulses do not
  // drift; null when the timer cannot be had.
  virtual std::unique_ptr<Timer> pulse_every(std::uint32_t period_ms, Event& event) = 0;
  // Asks the system's timers for a resolution of period_ms while the sound plays, and gives the
  // request back; systems whose timers need no asking do nothing.
  virtual void begin_timer_period(std::uint32_t) {}
  virtual void end_timer_period(std::uint32_t) {}
};

}  // namespace platform
