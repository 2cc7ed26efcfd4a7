// Small word parsers shared by the compiler's parts: integers with a range, note names and
// key=value options.
//
// Note names count octaves of the period table: C-1 is index 0 (period 1712), B-4 index 47 (113),
// and C-0 to B-0 are indices 60 to 71, the octave below. A waveform of 32 bytes sounds at 259 Hz
// (close to middle C) on C-3.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace songc {

std::optional<long> parse_int(std::string_view text);

// Period-table index of a note name, or nothing when the word is not a playable note.
std::optional<int> note_index(std::string_view name);

// True when the word has the form of a note name (letter, '-' or '#', digit), playable or not.
bool looks_like_note(std::string_view word);

// The byte a pattern row stores for the note at `index`. Index 0 is stored as 72, the table's
// repeat of it, because a note byte of 0 means "no note".
int pattern_note_byte(int index);

// Letters, digits and '_', not starting with a digit.
bool is_name(std::string_view word);

// Options written as key=value words; a bare word is stored with an empty value.
using Options = std::map<std::string, std::string>;

}  // namespace songc
