// Suspended-start threads with a timed join, and real-time priority where granted (see thread.h).
#include "platform/posix/thread.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <system_error>

namespace platform::posix {

namespace {

// Halfway up the real-time range: above every normal thread, below the system's own.
bool raise(pthread_t thread) {
  const int low = sched_get_priority_min(SCHED_FIFO);
  const int high = sched_get_priority_max(SCHED_FIFO);
  sched_param param{};
  // On Linux the range is 1 to 99, so this gives 1 + 98 / 2 = 50.
  param.sched_priority = low + (high - low) / 2;
  return pthread_setschedparam(thread, SCHED_FIFO, &param) == 0;
}

}  // namespace

// Destroying a joinable std::thread terminates the process, so the thread is either joined or
// detached here. It is resumed first so that one still held before its first pass does not wait
// forever.
StdThread::~StdThread() {
  if (!thread_.joinable()) return;
  resume();
  std::unique_lock lock(mutex_);
  if (ended_) {
    lock.unlock();
    thread_.join();
  } else {
    thread_.detach();
  }
}

bool StdThread::create_suspended(Pass pass, void* arg) {
  // thread_ stays joinable until join_for succeeds, so an object holds one thread at a time and
  // can be used again afterwards.
  if (thread_.joinable()) return false;
  {
    std::lock_guard lock(mutex_);
    resumed_ = false;
    ended_ = false;
  }
  try {
    thread_ = std::thread([this, pass, arg] {
      {
        std::unique_lock lock(mutex_);
        // Testing the flag under the mutex means a resume that comes before the thread gets here
        // is not missed.
        changed_.wait(lock, [this] { return resumed_; });
      }
      // The work is done in the condition: passes repeat until one returns false.
      while (pass(arg)) {
      }
      std::lock_guard lock(mutex_);
      ended_ = true;
      changed_.notify_all();
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void StdThread::raise_priority() {
  // The result is dropped: where the system refuses, the thread keeps its ordinary scheduling.
  if (thread_.joinable()) raise(thread_.native_handle());
}

void StdThread::resume() {
  {
    std::lock_guard lock(mutex_);
    resumed_ = true;
  }
  changed_.notify_all();
}

bool StdThread::join_for(std::uint32_t timeout_ms) {
  if (!thread_.joinable()) return true;
  std::unique_lock lock(mutex_);
  const auto ended = [this] { return ended_; };
  if (timeout_ms == wait_forever)
    changed_.wait(lock, ended);
  else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), ended))
    return false;
  lock.unlock();
  thread_.join();
  return true;
}

}  // namespace platform::posix
