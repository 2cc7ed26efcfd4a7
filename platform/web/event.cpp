// The auto-reset event in the page (see event.h and page_threads.h): a pulse is offered to the
// threads while each runs one pass; the first wait takes it, as an event wakes one thread, and a
// wait with nothing on offer times out at once. A pulse that nobody took is lost. Main thread
// only; `released_` is 1 while a pulse is on offer.
#include "platform/event.h"

#include "platform/web/page_threads.h"

namespace platform {

void Event::pulse() {
  if (released_ != 0) return;  // pulsed from inside a pass: the pulse on offer stands for it
  released_ = 1;
  web::run_waiting_threads();
  released_ = 0;
}

bool Event::wait_for(std::uint32_t) {
  if (released_ == 0) return false;
  released_ = 0;
  return true;
}

}  // namespace platform
