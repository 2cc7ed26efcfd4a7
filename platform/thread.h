// A thread that is created suspended and, once resumed, runs one pass of its work after another
// until a pass says to end; a join that gives up after a time; a request for the highest
// scheduling class the system grants. The audio output creates one at open and resumes it once
// the ring is prefilled. Work given as passes lets a backend without threads run the same work
// from its own periodic callback.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

// Raises the calling thread to real-time first-in-first-out scheduling where the system allows it
// (as root, or with the capability); otherwise leaves it as it is. Returns whether it worked.
bool raise_current_thread_priority();

class Thread {
 public:
  Thread() = default;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread();  // joins an ended thread; one that never ended is left to the process end

  // One pass of the thread's work; false to end the thread.
  using Pass = bool (*)(void* arg);

  // Starts the thread held before its first pass; false if the system refused a thread.
  bool create_suspended(Pass pass, void* arg);
  void raise_priority();  // real-time scheduling where granted; failure ignored
  void resume();          // no effect when already resumed or not created
  // True once the thread has ended (it is then joined) or was never created; false if it still
  // runs after timeout_ms.
  bool join_for(std::uint32_t timeout_ms);

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool resumed_ = false;
  bool ended_ = false;
};

}  // namespace platform
