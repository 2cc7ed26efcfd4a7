// Threads in the page (see page_threads.h): a fixed table of the threads that exist, each with
// its pass, its argument and where it stands. A thread "runs" one pass each time an event is
// pulsed; a join cannot wait, since nothing else runs meanwhile, so it tells whether the thread
// has ended. Main thread only.
#include <array>

#include "platform/thread.h"
#include "platform/web/page_threads.h"

namespace platform {
namespace {

struct PageThread {
  const Thread* owner = nullptr;  // null: a free entry
  Thread::Pass pass = nullptr;
  void* arg = nullptr;
  bool resumed = false;
  bool ended = false;
  bool in_pass = false;  // a pulse from inside a pass does not run the same thread again
};

// More than the page ever has at once (the sound output's refill thread).
std::array<PageThread, 4> threads;

PageThread* find(const Thread* owner) {
  for (PageThread& t : threads)
    if (t.owner == owner) return &t;
  return nullptr;
}

}  // namespace

bool raise_current_thread_priority() { return false; }

Thread::~Thread() {
  if (PageThread* t = find(this)) *t = PageThread{};
}

bool Thread::create_suspended(Pass pass, void* arg) {
  PageThread* t = find(this);
  if (t != nullptr && !t->ended) return false;  // one thread per object, as on the desktop
  if (t == nullptr) t = find(nullptr);
  if (t == nullptr) return false;
  *t = PageThread{this, pass, arg};
  return true;
}

void Thread::raise_priority() {}

void Thread::resume() {
  if (PageThread* t = find(this)) t->resumed = true;
}

bool Thread::join_for(std::uint32_t) {
  PageThread* t = find(this);
  if (t == nullptr) return true;
  if (!t->ended) return false;
  *t = PageThread{};
  return true;
}

}  // namespace platform

namespace platform::web {

void run_waiting_threads() {
  for (PageThread& t : threads) {
    if (t.owner == nullptr || !t.resumed || t.ended || t.in_pass) continue;
    t.in_pass = true;
    const bool more = t.pass(t.arg);
    t.in_pass = false;
    if (!more) t.ended = true;
  }
}

}  // namespace platform::web
