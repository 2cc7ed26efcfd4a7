// The movie writer's progress on a terminal: one line, redrawn in place at most ten times a
// second, with a bar, the frames done and the time left estimated from the pace so far. Nothing
// at all when standard error is not a terminal. Main thread.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace capture {

// "[#####.....]  120/4200 frames, 1:05 left" (the time left once it can be estimated).
std::string progress_text(std::uint64_t done, std::uint64_t total, double seconds_so_far);

class ProgressLine {
 public:
  explicit ProgressLine(std::uint64_t total);
  ~ProgressLine();  // ends the line, so what follows starts on a line of its own
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void show(std::uint64_t done);

 private:
  bool on_terminal_;
  std::uint64_t total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point drawn_;
  std::string shown_;
};

}  // namespace capture
