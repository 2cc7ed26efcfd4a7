// The progress line (see progress_line.h).
#include "tools/intro_capture/progress_line.h"

#include <algorithm>
#include <cstdio>

#include "platform/terminal.h"

namespace capture {

namespace {
constexpr int bar_width = 30;
constexpr std::chrono::milliseconds redraw_interval{100};
}

std::string progress_text(std::uint64_t done, std::uint64_t total, double seconds_so_far) {
  // Without this cap, a count past the total would make bar_width - marks negative, which turns
  // into a huge length in the cast below.
  done = std::min(done, total);
  // Rounds down, so the bar fills only at the end: 4199 of 4200 gives 29 marks. A total of 0 shows
  // a full bar instead of dividing by zero.
  const auto marks = static_cast<int>(total == 0 ? bar_width : done * bar_width / total);
  std::string text(1, '[');
  text.append(static_cast<std::size_t>(marks), '#');
  text.append(static_cast<std::size_t>(bar_width - marks), '.');
  text += "] ";
  char tail[96];
  std::snprintf(tail, sizeof tail, "%llu/%llu frames", static_cast<unsigned long long>(done),
                static_cast<unsigned long long>(total));
  text += tail;
  if (done > 0 && done < total && seconds_so_far > 0) {
    // Remaining frames at the average pace, rounded to whole seconds: 120 of 4200 after 2 s gives
    // 2 * 4080 / 120 = 68, shown as 1:08.
    const auto left = static_cast<unsigned long long>(
        seconds_so_far * static_cast<double>(total - done) / static_cast<double>(done) + 0.5);
    std::snprintf(tail, sizeof tail, ", %llu:%02llu left", left / 60, left % 60);
    text += tail;
  }
  return text;
}

ProgressLine::ProgressLine(std::uint64_t total)
    : on_terminal_(platform::is_terminal(stderr)),
      total_(total),
      start_(std::chrono::steady_clock::now()) {}

ProgressLine::~ProgressLine() {
  if (on_terminal_ && !shown_.empty()) std::fputc('\n', stderr);
}

void ProgressLine::show(std::uint64_t done) {
  if (!on_terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first line and the final count skip the wait; drawn_ means nothing until shown_ is filled.
  if (done < total_ && !shown_.empty() && now - drawn_ < redraw_interval) return;
  drawn_ = now;
  const std::chrono::duration<double> so_far = now - start_;
  std::string text = progress_text(done, total_, so_far.count());
  if (text == shown_) return;
  // Padded to the longest line shown so far, so a shorter one leaves nothing behind.
  const std::size_t width = std::max(text.size(), shown_.size());
  // Kept without padding, so the comparison above sees bare text.
  shown_ = text;
  text.resize(width, ' ');
  std::fprintf(stderr, "\r%s", text.c_str());
  std::fflush(stderr);
}

}  // namespace capture
