// Formatting of the live status line and the render progress bar (see status_line.h).
#include "player/status_line.h"

#include <algorithm>
#include <cstdio>

#include "audio/channels.h"

namespace player {

namespace {
constexpr std::uint64_t ticks_per_tenth = audio::ticks_per_second / 10;
constexpr int bar_width = 30;
constexpr int full_level = 64;
}  // namespace

std::string clock_text(std::uint64_t ticks) {
  const std::uint64_t tenths = ticks / ticks_per_tenth;
  char text[40];
  std::snprintf(text, sizeof text, "%02llu:%02llu.%llu",
                static_cast<unsigned long long>(tenths / 600),
                static_cast<unsigned long long>(tenths / 10 % 60),
                static_cast<unsigned long long>(tenths % 10));
  return text;
}

std::string status_line(const StatusInfo& s) {
  char head[96];
  std::snprintf(head, sizeof head, "entry %3u/%-3u row %2u speed %3u %s / %s ", s.heard.entry,
                s.song.entries, s.heard.row, s.heard.speed, clock_text(s.elapsed_ticks).c_str(),
                clock_text(s.song.pass_ticks).c_str());
  std::string line = head;
  for (const std::uint8_t level : s.heard.levels) {
    // Any sound shows at least one mark; full volume fills the meter.
    const int marks = level == 0 ? 0
                                 : std::clamp((level * meter_width + full_level - 1) / full_level,
                                              1, meter_width);
    line += ' ';
    line += std::string(marks, '#') + std::string(meter_width - marks, '.');
  }
  return line;
}

std::string progress_bar(std::uint64_t done, std::uint64_t total) {
  const std::uint64_t share = total == 0 ? 100 : std::min<std::uint64_t>(done, total) * 100 / total;
  const int marks = static_cast<int>(share * bar_width / 100);
  char tail[16];
  std::snprintf(tail, sizeof tail, "] %3u%%", static_cast<unsigned>(share));
  std::string bar = "[";
  bar.append(static_cast<std::size_t>(marks), '#');
  bar.append(static_cast<std::size_t>(bar_width - marks), '.');
  bar += tail;
  return bar;
}

}  // namespace player
