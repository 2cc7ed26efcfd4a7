// The system under the Windows host: an auto-reset event pulsed by a multimedia timer
// (timeSetEvent with TIME_CALLBACK_EVENT_PULSE), threads created suspended with
// CreateThread, the timer resolution asked with timeBeginPeriod, and zeroed blocks from
// VirtualAlloc. Any thread.
#include <windows.h>
#include <mmsystem.h>

#include "platform/system.h"

namespace platform {
namespace {

class Win32Event final : public Event {
 public:
  explicit Win32Event(HANDLE handle) : handle_(handle) {}
  ~Win32Event() override { CloseHandle(handle_); }
  // Wakes a thread waiting now; with nobody waiting the event stays unsignalled.
  void pulse() override { PulseEvent(handle_); }
  bool wait_for(std::uint32_t timeout_ms) override {
    const DWORD wait = timeout_ms == wait_forever ? INFINITE : timeout_ms;
    return WaitForSingleObject(handle_, wait) == WAIT_OBJECT_0;
  }
  HANDLE handle() const { return handle_; }

 private:
  HANDLE handle_;
};

class Win32Thread final : public Thread {
 public:
  Win32Thread(Pass pass, void* arg) : pass_(pass), arg_(arg) {}
  ~Win32Thread() override {
    if (handle_ != nullptr) CloseHandle(handle_);  // a thread still running runs on
  }
  bool create() {
    handle_ = CreateThread(nullptr, 0, run, this, CREATE_SUSPENDED, nullptr);
    return handle_ != nullptr;
  }
  void raise_priority() override { SetThreadPriority(handle_, THREAD_PRIORITY_TIME_CRITICAL); }
  void resume() override {
    if (!resumed_) ResumeThread(handle_);
    resumed_ = true;
  }
  bool join_for(std::uint32_t timeout_ms) override {
    const DWORD wait = timeout_ms == wait_forever ? INFINITE : timeout_ms;
    return WaitForSingleObject(handle_, wait) == WAIT_OBJECT_0;
  }

 private:
  static DWORD WINAPI run(void* self) {
    auto& t = *static_cast<Win32Thread*>(self);
    while (t.pass_(t.arg_)) {
    }
    return 0;
  }
  Pass pass_;
  void* arg_;
  HANDLE handle_ = nullptr;
  bool resumed_ = false;
};

class MultimediaTimer final : public Timer {
 public:
  explicit MultimediaTimer(UINT id) : id_(id) {}
  ~MultimediaTimer() override { timeKillEvent(id_); }

 private:
  UINT id_;
};

class Win32Threads final : public Threads {
 public:
  std::unique_ptr<Event> create_event() override {
    HANDLE handle = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // auto-reset, not signalled
    if (handle == nullptr) return nullptr;
    return std::make_unique<Win32Event>(handle);
  }
  std::unique_ptr<Thread> create_suspended(Thread::Pass pass, void* arg) override {
    auto thread = std::make_unique<Win32Thread>(pass, arg);
    if (!thread->create()) return nullptr;
    return thread;
  }
  // The event is one of create_event's; the timer pulses it from the system's timer thread.
  std::unique_ptr<Timer> pulse_every(std::uint32_t period_ms, Event& event) override {
    const UINT id = timeSetEvent(period_ms, 1,
                                 reinterpret_cast<LPTIMECALLBACK>(static_cast<Win32Event&>(event).handle()),
                                 0, TIME_PERIODIC | TIME_CALLBACK_EVENT_PULSE);
    if (id == 0) return nullptr;
    return std::make_unique<MultimediaTimer>(id);
  }
  void begin_timer_period(std::uint32_t period_ms) override { timeBeginPeriod(period_ms); }
  void end_timer_period(std::uint32_t period_ms) override { timeEndPeriod(period_ms); }
};

void give_back(void* block, std::size_t) { VirtualFree(block, 0, MEM_RELEASE); }

}  // namespace

Threads* system_threads() {
  static Win32Threads threads;
  return &threads;
}

std::unique_ptr<Timer> system_call_every(std::uint32_t, TimerStep, void*) { return nullptr; }

// Fresh committed pages are zero.
MemoryBlock system_zeroed_block(std::size_t bytes) {
  void* block = VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (block == nullptr) return {};
  return {block, bytes, give_back};
}

}  // namespace platform
