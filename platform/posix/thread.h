// A thread over the standard library's threads (see platform/threads.h): created suspended, its
// passes run once resumed, a join that gives up after a time, and real-time first-in-first-out
// scheduling where the system grants it (as root, or with the capability). Any thread.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/threads.h"

namespace platform::posix {

class StdThread final : public Thread {
 public:
  StdThread() = default;
  StdThread(const StdThread&) = delete;
  StdThread& operator=(const StdThread&) = delete;
  ~StdThread() override;  // joins an ended thread; one that never ended is left to the process end

  // Starts the thread held before its first pass; false if the system refused a thread.
  bool create_suspended(Pass pass, void* arg);
  void raise_priority() override;
  void resume() override;
  bool join_for(std::uint32_t timeout_ms) override;

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool resumed_ = false;
  bool ended_ = false;
};

}  // namespace platform::posix
