// Writes the run statistics that INTRO_STATS asks for (see run_stats.h).
#include "intro/run_stats.h"

#include <cstdio>
#include <cstdlib>

namespace intro {

RunStats::RunStats() : start_(std::chrono::steady_clock::now()) {
  // The name is copied, so later environment changes don't matter; unset or empty leaves file_
  // empty, which write takes as off.
  if (const char* file = std::getenv("INTRO_STATS")) file_ = file;
}

void RunStats::write(std::uint32_t late_refills) const {
  if (file_.empty()) return;
  // Mode "w" replaces an earlier run's figures.
  std::FILE* f = std::fopen(file_.c_str(), "w");
  if (f == nullptr) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  // 1,800 frames in 30 seconds give 60.00; zero elapsed time gives 0.00 rather than a division by
  // zero.
  std::fprintf(f, "frames_presented %llu\nseconds %.3f\nframes_per_second %.2f\nlate_refills %u\n",
               static_cast<unsigned long long>(frames_), seconds,
               seconds > 0 ? static_cast<double>(frames_) / seconds : 0.0, late_refills);
  std::fclose(f);
}

}  // namespace intro
