// Formatting of the live status line and the render progress bar (see status_line.h).
#include "player/status_line.h"

#include <algorithm>
#include <cstdio>

#include "audio/channels.h"

namespace player {

namespace {
// Turns playback state into text of bounded width. The status line is built at full width first;
// while it is too wide, a shorter form is built afresh from the same StatusInfo, and only the last
// resort cuts characters off. Times go through clock_text and widths through usable_columns, so
// the forms agree. The functions work on their arguments alone and can be called in any order.
constexpr std::uint64_t ticks_per_tenth = audio::ticks_per_second / 10;
constexpr int bar_width = 30;
constexpr int full_level = 64;

// The position and the time heard, and the pass's length when `length` is set.
std::string head_of(const StatusInfo& s, bool length = true) {
  char head[96];
  // The minimum field widths keep the text after them in place as the numbers grow, so a line
  // redrawn over itself does not shift.
  std::snprintf(head, sizeof head, "entry %3u/%-3u row %2u speed %3u %s", s.heard.entry,
                s.song.entries, s.heard.row, s.heard.speed, clock_text(s.elapsed_ticks).c_str());
  std::string text = head;
  if (length) text += " / " + clock_text(s.song.pass_ticks);
  return text;
}
}  // namespace

std::string clock_text(std::uint64_t ticks) {
  // With 5 ticks to a tenth, 611 ticks are 122 tenths: 0 minutes, 12 seconds and 2 tenths,
  // "00:12.2". Minutes are not folded into hours.
  const std::uint64_t tenths = ticks / ticks_per_tenth;
  char text[40];
  std::snprintf(text, sizeof text, "%02llu:%02llu.%llu",
                static_cast<unsigned long long>(tenths / 600),
                static_cast<unsigned long long>(tenths / 10 % 60),
                static_cast<unsigned long long>(tenths % 10));
  return text;
}

std::size_t usable_columns(int columns) {
  // 80 columns give 79. One column stays one rather than becoming zero, and zero or less counts as
  // unknown.
  return columns > 1 ? static_cast<std::size_t>(columns - 1) : columns == 1 ? 1 : 79;
}

std::string status_line(const StatusInfo& s) {
  std::string line = head_of(s) + ' ';
  for (const std::uint8_t level : s.heard.levels) {
    // Any sound shows at least one mark; full volume fills the meter.
    const int marks = level == 0 ? 0
                                 : std::clamp((level * meter_width + full_level - 1) / full_level,
                                              1, meter_width);
    line += ' ';
    // The clamp keeps marks within meter_width, so this count cannot go negative. Levels 1, 33 and
    // 64 give 1, 4 and 6 marks.
    line += std::string(marks, '#') + std::string(meter_width - marks, '.');
  }
  return line;
}

std::string status_line(const StatusInfo& s, int columns) {
  const std::size_t room = usable_columns(columns);
  std::string line = status_line(s);
  if (line.size() <= room) return line;
  line = head_of(s);
  if (line.size() > room) line = head_of(s, false);
  if (line.size() > room) {  // entry/entries, row and time, in the fewest characters
    char compact[64];
    std::snprintf(compact, sizeof compact, "%u/%u %u %s", s.heard.entry, s.song.entries, s.heard.row,
                  clock_text(s.elapsed_ticks).c_str());
    line = compact;
  }
  if (line.size() > room) line.resize(room);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string fit_message(const std::string& message, int columns) {
  const std::size_t room = usable_columns(columns);
  if (message.size() <= room) return message;
  // Here the dots would use up the whole room, and below 3 the unsigned room - 3 would wrap.
  if (room <= 3) return message.substr(message.size() - room);
  return "..." + message.substr(message.size() - (room - 3));
}

std::string progress_bar(std::uint64_t done, std::uint64_t total) {
  // An empty total counts as finished, and done is capped at total. The division truncates, so 100
  // appears only when done has reached total.
  const std::uint64_t share = total == 0 ? 100 : std::min<std::uint64_t>(done, total) * 100 / total;
  // Truncated again: 45 percent gives 13 marks, 99 gives 29.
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
