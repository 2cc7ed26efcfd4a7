// Threads in the page: it is built without shared memory, so no thread is ever created and an
// output that needs its refill thread does not open. The event and the timer are the standard
// library's (platform/event.cpp, platform/timer.cpp); the timer's own thread cannot start either.
// A page that plays sound runs the output's refill step from its own 40 ms callback instead.
#include "platform/thread.h"

namespace platform {

bool raise_current_thread_priority() { return false; }

Thread::~Thread() = default;

bool Thread::create_suspended(Pass, void*) { return false; }
void Thread::raise_priority() {}
void Thread::resume() {}
bool Thread::join_for(std::uint32_t) { return true; }

}  // namespace platform
