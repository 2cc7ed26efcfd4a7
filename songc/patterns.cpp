// Compiles patterns (rows of notes with instrument and portamento marks) and the song's order
// list (four patterns per entry with note and sound transposes, and speeds).
//
// Row words: "." empty, ".*N" N empty rows, "end" ends the pattern early, NOTE[:INSTRUMENT][~MOD]
// starts a note (the instrument defaults to the previous one in the pattern); MOD is upN or downN
// (portamento, N 1-31, carried in the next row's info byte, so that row must be "."), and ".~off"
// switches portamento off.
#include "songc/context.h"
#include "songc/words.h"

namespace songc {

namespace {

using replayer::note_pattern_end;
constexpr int pattern_rows = replayer::rows_per_pattern;

// One row as it will be stored. `plain_empty` tells whether its info byte is free to carry the
// portamento speed of the row before.
struct Row {
  std::uint8_t note = 0, info = 0;
  bool plain_empty = true;  // "." with nothing attached
};

// A pattern as its words have built it so far.
struct PatternRows {
  std::vector<Row> rows;
  std::optional<int> instrument;  // the last one named, for the notes that name none
  bool instrument_named = false;  // an instrument was written, found or not
  int pending_porta = -1;         // speed to store in the next row's info byte
  int porta_line = 0;
  bool ended = false;
};

// Parses a portamento mark MOD into an info byte's portamento part; returns false on error.
bool parse_mod(const std::string& mod, bool empty_row, int& speed, bool& off) {
  // "off" takes no number and is accepted on an empty row only. `speed` stays 0 for it, so no
  // speed is passed on to the next row.
  if (mod == "off") {
    off = true;
    return empty_row;
  }
  const bool up = mod.rfind("up", 0) == 0, down = mod.rfind("down", 0) == 0;
  if (!up && !down) return false;
  const auto n = parse_int(mod.substr(up ? 2 : 4));
  if (!n || *n < 1 || *n > 31) return false;
  // Adding 32 marks the downward direction: up5 gives 5, down5 gives 37, and the largest value,
  // down31, gives 63.
  speed = static_cast<int>(up ? *n : 32 + *n);
  return true;
}

// Reads a row word (without its mark) into `row`, `count` times; false, with the error reported,
// when it writes no row.
bool read_row(const Statement& statement, const Token& token, const std::string& word,
              Context& context, PatternRows& pattern, Row& row, int& count) {
  if (word == "." || word.rfind(".*", 0) == 0) {
    if (word == ".") return true;
    const auto n = parse_int(word.substr(2));
    if (!n || *n < 1 || *n > pattern_rows) {
      context.error(statement, token.line, "'" + word + "' needs a row count from 1 to 32");
      return false;
    }
    count = static_cast<int>(*n);
    return true;
  }
  if (word == "end") {
    row.note = note_pattern_end;
    row.plain_empty = false;
    pattern.ended = true;
    return true;
  }
  std::string note = word, instrument;
  if (const auto colon = word.find(':'); colon != std::string::npos) {
    note = word.substr(0, colon);
    instrument = word.substr(colon + 1);
  }
  const auto index = note_index(note);
  if (!index) {
    context.error(statement, token.line, "unknown note '" + note + "'");
    return false;
  }
  if (!instrument.empty()) {
    pattern.instrument = context.lookup(statement, Token{instrument, token.line}, Kind::instrument);
    pattern.instrument_named = true;
  } else if (!pattern.instrument_named) {
    context.error(statement, token.line, "note '" + note + "' has no instrument (NOTE:NAME)");
  }
  if (pattern.instrument && *pattern.instrument > replayer::info_instrument)
    context.error(statement, token.line,
                  "instrument '" + instrument + "' is number " +
                      std::to_string(*pattern.instrument) +
                      "; rows can name only instruments 0 to 63");
  row.note = static_cast<std::uint8_t>(pattern_note_byte(*index));
  row.info = static_cast<std::uint8_t>(pattern.instrument.value_or(0) & replayer::info_instrument);
  row.plain_empty = false;
  return true;
}

// Adds the portamento mark `mod` to a single `row`; returns the speed the next row must carry
// (0: none), reporting a mark that cannot go there.
int read_mark(const Statement& statement, const Token& token, const std::string& mod, int count,
              Context& context, Row& row) {
  int speed = 0;
  bool off = false;
  if (count != 1 || !parse_mod(mod, row.note == 0, speed, off) || row.note == note_pattern_end) {
    context.error(statement, token.line,
                  "bad portamento mark '~" + mod +
                      "' (upN or downN with N 1 to 31, or ~off on an empty row)");
    speed = 0;
  } else {
    row.info |= off ? replayer::info_porta_off : replayer::info_porta_on;
  }
  row.plain_empty = false;
  return speed;
}

// Puts `count` rows in, the first one carrying a pending portamento's speed.
void place_rows(const Statement& statement, const Token& token, Row row, int count,
                Context& context, PatternRows& pattern) {
  for (int i = 0; i < count; ++i) {
    if (pattern.pending_porta >= 0) {
      if (row.plain_empty) {
        row.info = static_cast<std::uint8_t>(pattern.pending_porta);
        row.plain_empty = false;
      } else {
        context.error(statement, token.line,
                      "the row after a portamento row must be '.': it carries the speed");
      }
      pattern.pending_porta = -1;
    }
    pattern.rows.push_back(row);
    row = Row{};
  }
}

// The song's header words: "speed N" sets the first entry's speed, when that entry sets none.
std::optional<long> song_speed(const Statement& statement, Context& context) {
  std::optional<long> first_speed;
  for (std::size_t i = 1; i < statement.head.size(); ++i) {
    if (statement.head[i].text == "speed" && i + 1 < statement.head.size()) {
      first_speed = parse_int(statement.head[i + 1].text);
      if (!first_speed || *first_speed < 1 || *first_speed > 255)
        context.error(statement, statement.line, "song speed must be from 1 to 255");
      ++i;
    } else {
      context.error(statement, statement.line,
                    "unknown word '" + statement.head[i].text + "' after 'song'");
    }
  }
  return first_speed;
}

// One line of the order list: four PATTERN[+N|-N][:sN] words, one per voice, and "speed N".
replayer::SequenceEntry song_entry(const Statement& statement, const std::vector<Token>& line,
                                   Context& context) {
  replayer::SequenceEntry entry{};
  std::size_t voices = 0;
  for (std::size_t w = 0; w < line.size(); ++w) {
    const Token& token = line[w];
    if (token.text == "speed") {
      const auto n = w + 1 < line.size() ? parse_int(line[w + 1].text) : std::nullopt;
      if (!n || *n < 1 || *n > 255)
        context.error(statement, token.line, "'speed' needs ticks per row from 1 to 255");
      entry[replayer::entry_speed_at] = static_cast<std::uint8_t>(n.value_or(0));
      ++w;
      continue;
    }
    std::string word = token.text, sound = "0";
    if (const auto colon = word.find(":s"); colon != std::string::npos) {
      sound = word.substr(colon + 2);
      word = word.substr(0, colon);
    }
    const auto sign = word.find_first_of("+-");
    const std::string name = word.substr(0, sign);
    const auto note_transpose =
        sign == std::string::npos ? std::optional<long>(0) : parse_int(word.substr(sign));
    const auto sound_transpose = parse_int(sound);
    if (!is_name(name) || !note_transpose || !sound_transpose) {
      context.error(statement, token.line, "'" + token.text + "' is not PATTERN[+N|-N][:sN]");
      continue;
    }
    if (voices == 4) {
      context.error(statement, token.line, "a song line holds four patterns, one per voice");
      continue;
    }
    const auto pattern = context.lookup(statement, Token{name, token.line}, Kind::pattern);
    if (*note_transpose < -128 || *note_transpose > 127 || *sound_transpose < -128 ||
        *sound_transpose > 127)
      context.error(statement, token.line, "transposes must be from -128 to 127");
    const std::size_t at = replayer::sequence_voice_bytes * voices;
    entry[at] = static_cast<std::uint8_t>(pattern.value_or(0));
    entry[at + 1] = static_cast<std::uint8_t>(*note_transpose & 0xFF);
    entry[at + 2] = static_cast<std::uint8_t>(*sound_transpose & 0xFF);
    ++voices;
  }
  if (voices != 4 && !line.empty())
    context.error(
        statement, line[0].line,
        "a song line needs four patterns (voices 0 to 3), found " + std::to_string(voices));
  return entry;
}

}  // namespace

replayer::Block64 compile_pattern(const Statement& statement, Context& context) {
  PatternRows pattern;
  for (const auto& line : statement.body) {
    for (const Token& token : line) {
      std::string word = token.text, mod;
      if (const auto tilde = word.find('~'); tilde != std::string::npos) {
        mod = word.substr(tilde + 1);
        word = word.substr(0, tilde);
      }
      if (pattern.ended) {
        context.error(statement, token.line,
                      "row '" + token.text + "' follows 'end' and would never play");
        continue;
      }
      int count = 1;
      Row row;
      if (!read_row(statement, token, word, context, pattern, row, count)) continue;
      const int speed = mod.empty() ? 0 : read_mark(statement, token, mod, count, context, row);
      place_rows(statement, token, row, count, context, pattern);
      if (speed != 0) {
        pattern.pending_porta = speed;
        pattern.porta_line = token.line;
      }
    }
  }
  std::vector<Row>& rows = pattern.rows;
  if (pattern.pending_porta >= 0 && !pattern.ended && rows.size() < pattern_rows)
    rows.push_back(Row{0, static_cast<std::uint8_t>(pattern.pending_porta), false});
  else if (pattern.pending_porta >= 0)
    context.error(statement, pattern.porta_line,
                  "portamento on a pattern's last row would take its speed from the next pattern");
  if (rows.size() > pattern_rows || (rows.size() < pattern_rows && !pattern.ended))
    context.error(statement, statement.line,
                  "pattern '" + statement.head[1].text + "' has " + std::to_string(rows.size()) +
                      " rows: give 32, or end it early with 'end'");
  replayer::Block64 block{};
  for (std::size_t r = 0; r < rows.size() && r < pattern_rows; ++r)
    replayer::set_row(block, static_cast<std::uint32_t>(r), {rows[r].note, rows[r].info});
  return block;
}

std::vector<replayer::SequenceEntry> compile_song(const Statement& statement, Context& context) {
  const std::optional<long> first_speed = song_speed(statement, context);
  std::vector<replayer::SequenceEntry> entries;
  for (const auto& line : statement.body) entries.push_back(song_entry(statement, line, context));
  if (!entries.empty() && entries[0][replayer::entry_speed_at] == 0 && first_speed)
    entries[0][replayer::entry_speed_at] = static_cast<std::uint8_t>(*first_speed);
  return entries;
}

}  // namespace songc
