// The pattern view's lines (see pattern_view.h).
#include "player/pattern_view.h"

#include <algorithm>
#include <cstdio>

#include "player/status_line.h"

namespace player {

namespace {

// The period table: octaves 1 to 4 at 0-47 and again at 72-119, octave 0 at 60-71; 48-59 and
// 120-127 repeat its highest period.
constexpr const char* semitones[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                       "F#", "G-", "G#", "A-", "A#", "B-"};

// Fills ten columns on every path: note 3, instrument 3, command 4. The fitted view's voice_width
// counts on this, so a change of width here must be made there too.
std::string cell(const fc14_pattern& p, std::uint32_t row) {
  const fc14_row& r = p.rows[row];
  if (!r.played) return "          ";
  // The transposed note wraps within 7 bits, so a negative sum stays in the table: note 30 with
  // transpose -2 gives 28, "E-3", while note 2 with -4 gives 126, "^^^".
  std::string out = r.note != 0 ? note_name((r.note + p.note_transpose) & 0x7F) : "...";
  char text[16];
  if (r.note != 0) {
    std::snprintf(text, sizeof text, " %02X", (r.instrument + p.sound_transpose) & 0xFF);
    out += text;
  } else {
    out += " ..";
  }
  if (r.portamento == 1) std::snprintf(text, sizeof text, " ^%02X", r.porta_value);
  else if (r.portamento == 2) std::snprintf(text, sizeof text, " ^--");
  else std::snprintf(text, sizeof text, "    ");
  return out + text;
}

}  // namespace

std::string note_name(int note) {
  note &= 0x7F;
  int octave = 0, semitone = 0;
  if (note < 48) {
    octave = 1 + note / 12;
    semitone = note % 12;
  } else if (note >= 60 && note < 72) {
    // The octave stays 0 here, so 60 is "C-0"; 84 falls in the next range and gives "C-2".
    semitone = note - 60;
  } else if (note >= 72 && note < 120) {
    octave = 1 + (note - 72) / 12;
    semitone = (note - 72) % 12;
  } else {
    return "^^^";
  }
  return std::string(semitones[semitone]) + static_cast<char>('0' + octave);
}

std::vector<std::string> pattern_view(const fc14_module* module, std::uint32_t entry,
                                      std::uint32_t row, int columns, std::size_t most) {
  std::vector<std::string> lines = pattern_view(module, entry, row);
  if (lines.size() > most && most > 0) {
    const std::size_t head = most >= 2 ? 1 : 0, rows = most - head;
    const std::size_t heard = 1 + pattern_view_rows / 2;  // after the head line
    const std::size_t first = heard - std::min<std::size_t>(rows / 2, pattern_view_rows / 2);
    std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head));
    kept.insert(kept.end(), lines.begin() + static_cast<std::ptrdiff_t>(first),
                lines.begin() + static_cast<std::ptrdiff_t>(first + rows));
    lines = std::move(kept);
  } else if (most == 0) {
    lines.clear();
  }
  const std::size_t room = usable_columns(columns);
  // A row is its number (3 columns), then " | " and a cell of 10 for each voice.
  constexpr std::size_t number_width = 3, voice_width = 13;
  // The test comes first because the subtraction is unsigned and would wrap in a very narrow
  // terminal. At 50 columns, 47 / 13 gives 3 voices and rows of 42 columns; under 16, one voice is
  // kept and then cut to the room.
  const std::size_t voices =
      room < number_width + voice_width ? 1 : (room - number_width) / voice_width;
  const std::size_t row_width = number_width + voices * voice_width;
  // Taking the smaller size means resize only shortens, so the blank lines stay empty.
  for (std::size_t i = 1; i < lines.size(); ++i)
    lines[i].resize(std::min(lines[i].size(), row_width));
  for (std::string& line : lines)
    if (line.size() > room) line.resize(room);
  return lines;
}

std::vector<std::string> pattern_view(const fc14_module* module, std::uint32_t entry,
                                      std::uint32_t row) {
  fc14_pattern voices[FC14_VOICES];
  // One failed voice empties the whole view, and the fitted overload passes that on as no lines.
  for (int v = 0; v < FC14_VOICES; ++v)
    if (fc14_get_pattern(module, entry, static_cast<std::uint32_t>(v), &voices[v]) != FC14_OK)
      return {};
  std::vector<std::string> lines;
  char head[64];
  std::snprintf(head, sizeof head, "entry %3u  patterns %3u %3u %3u %3u", entry,
                voices[0].pattern, voices[1].pattern, voices[2].pattern, voices[3].pattern);
  lines.emplace_back(head);
  const int around = pattern_view_rows / 2;
  // Signed arithmetic lets the window start before the pattern: row 0 runs from -3 to 3.
  for (int r = static_cast<int>(row) - around; r <= static_cast<int>(row) + around; ++r) {
    if (r < 0 || r >= 32) {
      // Rows outside the pattern still take a line, which keeps the heard row at index 4, where
      // the fitted overload looks for it.
      lines.emplace_back();
      continue;
    }
    char number[8];
    std::snprintf(number, sizeof number, "%c%02d", r == static_cast<int>(row) ? '>' : ' ', r);
    std::string line = number;
    for (const fc14_pattern& p : voices) line += " | " + cell(p, static_cast<std::uint32_t>(r));
    lines.push_back(line);
  }
  return lines;
}

}  // namespace player
