// The system under the browser's hosts: the page's program runs on one thread, so there are no
// threads, events or thread timers; the page's own interval timers call a step instead
// (timer.js); blocks come zeroed from the heap. Main thread only.
#include "platform/system.h"

#include <cstdlib>

#include <emscripten/emscripten.h>

#include "platform/web/page_imports.h"

namespace platform {
namespace {

class PageTimer final : public Timer {
 public:
  PageTimer(std::uint32_t period_ms, TimerStep step, void* arg) {
    web_timer_start(this, period_ms, step, arg);
  }
  ~PageTimer() override { web_timer_stop(this); }
};

}  // namespace

Threads* system_threads() { return nullptr; }

std::unique_ptr<Timer> system_call_every(std::uint32_t period_ms, TimerStep step, void* arg) {
  return std::make_unique<PageTimer>(period_ms, step, arg);
}

MemoryBlock system_zeroed_block(std::size_t bytes) {
  void* block = std::calloc(bytes, 1);
  if (block == nullptr) return {};
  return {block, bytes, [](void* b, std::size_t) { std::free(b); }};
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void web_timer_fire(platform::TimerStep step, void* arg) {
  step(arg);
}
