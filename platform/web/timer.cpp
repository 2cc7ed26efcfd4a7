// The periodic timer in the page (see timer.h): the page's interval timer (timer.js) calls
// web_timer_fire with the event every period, from the page's event loop, so the pulse runs the
// waiting threads' passes there. Main thread only.
#include "platform/timer.h"

#include <emscripten/emscripten.h>

#include "platform/web/page_imports.h"

namespace platform {

bool PeriodicTimer::start(std::uint32_t period_ms, Event& event) {
  stop();
  web_timer_start(this, period_ms, &event);
  event_ = &event;
  return true;
}

void PeriodicTimer::stop() {
  if (event_ == nullptr) return;
  web_timer_stop(this);
  event_ = nullptr;
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void web_timer_fire(platform::Event* event) { event->pulse(); }
