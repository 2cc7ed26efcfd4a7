// Run statistics for soak and end-to-end checks: when the environment variable INTRO_STATS names
// a file, the intro counts the frames it presents and, as it ends, writes them there with the
// elapsed time and the sound's late refills. Without the variable nothing is counted or written,
// and the intro behaves the same either way. Main thread only.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace intro {

class RunStats {
 public:
  RunStats();  // reads INTRO_STATS and starts the clock
  void frame_presented() { ++frames_; }
  // Writes "frames_presented", "seconds", "frames_per_second" and "late_refills" lines.
  void write(std::uint32_t late_refills) const;

 private:
  std::string file_;
  std::uint64_t frames_ = 0;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace intro
