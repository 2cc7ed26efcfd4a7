// Threads in the page, which has only its main thread: a thread is a registered series of passes
// that runs on the main thread whenever an event is pulsed (the page's periodic timers pulse from
// their own callbacks). A pass therefore never blocks: its wait takes the pulse on offer or times
// out at once. Main thread only.
#pragma once

namespace platform::web {

// One pass of every thread that has been resumed, has not ended and is not inside a pass now.
void run_waiting_threads();

}  // namespace platform::web
