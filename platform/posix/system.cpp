// The system under the native hosts (desktop and null): threads, events and timers over the
// standard library, no event loop of the program's own to call from, and zeroed blocks of fresh
// pages. Any thread.
#include "platform/system.h"

#include <cstdint>
#include <cstdlib>

#include "platform/posix/event.h"
#include "platform/posix/thread.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {
namespace {

// The periodic timer here is the event's own timed pulses.
class EventPulses final : public Timer {
 public:
  EventPulses(posix::StdEvent& event, std::uint32_t period_ms) : event_(event) {
    event_.pulse_every(period_ms);
  }
  ~EventPulses() override { event_.pulse_every(0); }

 private:
  posix::StdEvent& event_;
};

class StdThreads final : public Threads {
 public:
  std::unique_ptr<Event> create_event() override { return std::make_unique<posix::StdEvent>(); }
  std::unique_ptr<Thread> create_suspended(Thread::Pass pass, void* arg) override {
    auto thread = std::make_unique<posix::StdThread>();
    if (!thread->create_suspended(pass, arg)) return nullptr;
    return thread;
  }
  // The event is one of create_event's.
  std::unique_ptr<Timer> pulse_every(std::uint32_t period_ms, Event& event) override {
    return std::make_unique<EventPulses>(static_cast<posix::StdEvent&>(event), period_ms);
  }
};

#if defined(__linux__)
void unmap(void* block, std::size_t bytes) { munmap(block, bytes); }

// Fresh pages from the system are zero, so the block is not written here: each page is faulted
// in when first written, as a 2 MB page where the system offers them (the block starts on a 2 MB
// boundary), since faulting a large table in by 4 KB pages can cost more than filling it.
MemoryBlock mapped_block(std::size_t bytes) {
  constexpr std::size_t huge_page = std::size_t{2} << 20;
  const std::size_t size = (bytes + huge_page - 1) & ~(huge_page - 1);
  void* mapped = mmap(nullptr, size + huge_page, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return {};
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + huge_page - 1) & ~std::uintptr_t{huge_page - 1};
  if (aligned > start) munmap(mapped, aligned - start);
  if (const std::size_t tail = start + huge_page - aligned; tail > 0)
    munmap(reinterpret_cast<void*>(aligned + size), tail);
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // a hint only
  return {reinterpret_cast<void*>(aligned), size, unmap};
}
#endif

}  // namespace

Threads* system_threads() {
  static StdThreads threads;
  return &threads;
}

std::unique_ptr<Timer> system_call_every(std::uint32_t, TimerStep, void*) { return nullptr; }

MemoryBlock system_zeroed_block(std::size_t bytes) {
#if defined(__linux__)
  return mapped_block(bytes);
#else
  void* block = std::calloc(bytes, 1);
  if (block == nullptr) return {};
  return {block, bytes, [](void* b, std::size_t) { std::free(b); }};
#endif
}

}  // namespace platform
