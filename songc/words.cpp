// Parsers for integers and note names.
#include "songc/words.h"

#include <charconv>

namespace songc {

// Turns words into numbers and checks their form, giving an empty optional or false for bad input.
// note_index calls looks_like_note first, which guarantees the three characters it then reads, and
// pattern_note_byte takes an index of the kind it returns.
std::optional<long> parse_int(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int base = 10;
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // A bare 0x is too short for this branch, stays decimal and fails at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Trailing characters fail too: 12a gives nothing, not 12.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

bool looks_like_note(std::string_view word) {
  if (word.size() != 3) return false;
  const char letter = word[0];
  const bool letter_ok = (letter >= 'A' && letter <= 'G') || (letter >= 'a' && letter <= 'g');
  return letter_ok && (word[1] == '-' || word[1] == '#') && word[2] >= '0' && word[2] <= '9';
}

std::optional<int> note_index(std::string_view name) {
  if (!looks_like_note(name)) return std::nullopt;
  static constexpr int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // Clearing bit 0x20 turns c into C, so the table needs one case.
  const char letter = static_cast<char>(name[0] & ~0x20);
  int semitone = semitones[letter - 'A'];
  if (name[1] == '#') {
    if (letter == 'E' || letter == 'B') return std::nullopt;
    ++semitone;
  }
  const int octave = name[2] - '0';
  if (octave == 0) return 60 + semitone;
  if (octave > 4) return std::nullopt;
  // A#3 gives 2 * 12 + 9 + 1 = 34.
  return (octave - 1) * 12 + semitone;
}

bool is_name(std::string_view word) {
  if (word.empty() || (word[0] >= '0' && word[0] <= '9')) return false;
  for (char c : word) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

int pattern_note_byte(int index) { return index == 0 ? 72 : index; }

}  // namespace songc
