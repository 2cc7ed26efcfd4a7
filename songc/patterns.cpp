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
constexpr int kRows = replayer::rows_per_pattern;

// One row as it will be stored. `plain_empty` tells whether its info byte is free to carry the
// portamento speed of the row before.
struct Row {
  std::uint8_t note = 0, info = 0;
  bool plain_empty = true;  // "." with nothing attached
};

// Splits "X~MOD" and parses MOD into an info byte's portamento part; returns false on error.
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

}  // namespace

// Turns words into a list of rows, then copies the list into the block. Two things carry over from
// word to word: the last instrument, for notes that name none, and a portamento speed waiting for
// the next row. After an error the row written may be incomplete, which does no harm because an
// error stops the image from being made.
replayer::Block64 compile_pattern(const Statement& st, Context& ctx) {
  std::vector<Row> rows;
  std::optional<int> instrument;
  // Kept apart from `instrument` so that one unknown name gives one error, not a further "has no
  // instrument" for the notes that follow it.
  bool instrument_named = false;  // an instrument was written, found or not
  int pending_porta = -1;  // speed to store in the next row's info byte
  int porta_line = 0;
  bool ended = false;
  for (const auto& line : st.body) {
    for (const Token& t : line) {
      std::string word = t.text, mod;
      if (const auto tilde = word.find('~'); tilde != std::string::npos) {
        mod = word.substr(tilde + 1);
        word = word.substr(0, tilde);
      }
      if (ended) {
        // Reading goes on after 'end' so that each stray word gets its own error.
        ctx.error(st, t.line, "row '" + t.text + "' follows 'end' and would never play");
        continue;
      }
      int count = 1;
      Row row;
      if (word == "." || word.rfind(".*", 0) == 0) {
        if (word != ".") {
          const auto n = parse_int(word.substr(2));
          if (!n || *n < 1 || *n > kRows) {
            ctx.error(st, t.line, "'" + word + "' needs a row count from 1 to 32");
            continue;
          }
          // ".*4" stands for four rows; a plain "." leaves the count at 1.
          count = static_cast<int>(*n);
        }
      } else if (word == "end") {
        row.note = note_pattern_end;
        row.plain_empty = false;
        ended = true;
      } else {
        std::string note = word, instr;
        if (const auto colon = word.find(':'); colon != std::string::npos) {
          note = word.substr(0, colon);
          instr = word.substr(colon + 1);
        }
        // Without a colon `instr` stays empty and the instrument of the earlier note is kept.
        const auto index = note_index(note);
        if (!index) {
          ctx.error(st, t.line, "unknown note '" + note + "'");
          continue;
        }
        if (!instr.empty()) {
          instrument = ctx.lookup(st, Token{instr, t.line}, Kind::Instrument);
          instrument_named = true;
        } else if (!instrument_named) ctx.error(st, t.line, "note '" + note + "' has no instrument (NOTE:NAME)");
        // info_instrument serves as the mask of the instrument bits and as the highest number they
        // can hold, 63. A module may have more instruments than that, but a pattern row cannot
        // name them.
        if (instrument && *instrument > replayer::info_instrument)
          ctx.error(st, t.line, "instrument '" + instr + "' is number " + std::to_string(*instrument) +
                                    "; rows can name only instruments 0 to 63");
        row.note = static_cast<std::uint8_t>(pattern_note_byte(*index));
        row.info = static_cast<std::uint8_t>(instrument.value_or(0) & replayer::info_instrument);
        row.plain_empty = false;
      }
      int speed = 0;
      if (!mod.empty()) {
        bool off = false;
        // A repeated empty row cannot take a mark, since it would be unclear which row is meant.
        if (count != 1 || !parse_mod(mod, row.note == 0, speed, off) ||
            row.note == note_pattern_end) {
          ctx.error(st, t.line, "bad portamento mark '~" + mod +
                                    "' (upN or downN with N 1 to 31, or ~off on an empty row)");
          // For "end~up3" parse_mod has already set the speed to 3; clearing it keeps a rejected
          // mark from claiming the next row.
          speed = 0;
        } else {
          row.info |= off ? replayer::info_porta_off : replayer::info_porta_on;
        }
        // A row with a mark of its own cannot also carry the speed of the row before, so two marks
        // in successive rows are refused below.
        row.plain_empty = false;
      }
      // A waiting speed goes into the first row of a repeat. After a note with ~up5, ".*3" gives
      // rows with info 5, 0 and 0; the reset of `row` after the push keeps the others empty.
      for (int i = 0; i < count; ++i) {
        if (pending_porta >= 0) {
          if (row.plain_empty) {
            row.info = static_cast<std::uint8_t>(pending_porta);
            row.plain_empty = false;
          } else {
            ctx.error(st, t.line, "the row after a portamento row must be '.': it carries the speed");
          }
          pending_porta = -1;
        }
        rows.push_back(row);
        row = Row{};
      }
      // Set after this word's rows are pushed, so that the speed lands in the following row and
      // not in this one.
      if (speed != 0) {
        pending_porta = speed;
        porta_line = t.line;
      }
    }
  }
  // When the words stop right after a portamento row and there is room, the carrying row is added.
  // A mark on row 31 of 31 thus completes the pattern to 32 rows; on row 32 there is no row left
  // for the speed.
  if (pending_porta >= 0 && !ended && rows.size() < kRows)
    rows.push_back(Row{0, static_cast<std::uint8_t>(pending_porta), false});
  else if (pending_porta >= 0)
    ctx.error(st, porta_line, "portamento on a pattern's last row would take its speed from the "
                              "next pattern");
  // The 'end' row counts as a row, so an ended pattern has at most 31 rows before it, and 32 full
  // rows need no 'end'.
  if (rows.size() > kRows || (rows.size() < kRows && !ended))
    ctx.error(st, st.line, "pattern '" + st.head[1].text + "' has " + std::to_string(rows.size()) +
                               " rows: give 32, or end it early with 'end'");
  // Rows after 'end' stay zero, and the bound keeps an overlong pattern, already reported, from
  // being written past row 32.
  replayer::Block64 block{};
  for (std::size_t r = 0; r < rows.size() && r < kRows; ++r)
    replayer::set_row(block, static_cast<std::uint32_t>(r), {rows[r].note, rows[r].info});
  return block;
}

// Makes one entry per body line. The head may give a starting speed, which is used at the end if
// the first entry has none.
std::vector<replayer::SequenceEntry> compile_song(const Statement& st, Context& ctx) {
  std::optional<long> first_speed;
  for (std::size_t i = 1; i < st.head.size(); ++i) {
    // 'speed' as the last word has no number to take, so it falls through and is reported as an
    // unknown word.
    if (st.head[i].text == "speed" && i + 1 < st.head.size()) {
      first_speed = parse_int(st.head[i + 1].text);
      if (!first_speed || *first_speed < 1 || *first_speed > 255)
        ctx.error(st, st.line, "song speed must be from 1 to 255");
      ++i;
    } else {
      ctx.error(st, st.line, "unknown word '" + st.head[i].text + "' after 'song'");
    }
  }
  std::vector<replayer::SequenceEntry> entries;
  for (const auto& line : st.body) {
    // A zero speed byte means that the entry leaves the song's speed as it is.
    replayer::SequenceEntry e{};
    std::size_t voices = 0;
    for (std::size_t w = 0; w < line.size(); ++w) {
      const Token& t = line[w];
      if (t.text == "speed") {
        const auto n = w + 1 < line.size() ? parse_int(line[w + 1].text) : std::nullopt;
        if (!n || *n < 1 || *n > 255) ctx.error(st, t.line, "'speed' needs ticks per row from 1 to 255");
        e[replayer::entry_speed_at] = static_cast<std::uint8_t>(n.value_or(0));
        // Steps over the number even when it is wrong, so that it is not read again as a pattern
        // name.
        ++w;
        continue;
      }
      // PATTERN[+N|-N][:sN]
      std::string word = t.text, sound = "0";
      // For "bass-12:s2" this cuts off the sound transpose 2, and the sign then splits the rest
      // into the name "bass" and the note transpose -12. Both transposes default to 0.
      if (const auto colon = word.find(":s"); colon != std::string::npos) {
        sound = word.substr(colon + 2);
        word = word.substr(0, colon);
      }
      const auto sign = word.find_first_of("+-");
      const std::string name = word.substr(0, sign);
      const auto note_tr = sign == std::string::npos ? std::optional<long>(0) : parse_int(word.substr(sign));
      const auto sound_tr = parse_int(sound);
      if (!is_name(name) || !note_tr || !sound_tr) {
        ctx.error(st, t.line, "'" + t.text + "' is not PATTERN[+N|-N][:sN]");
        continue;
      }
      // Without this stop a fifth pattern would be written beyond the four voices' bytes of the
      // entry.
      if (voices == 4) {
        ctx.error(st, t.line, "a song line holds four patterns, one per voice");
        continue;
      }
      const auto pattern = ctx.lookup(st, Token{name, t.line}, Kind::Pattern);
      if (*note_tr < -128 || *note_tr > 127 || *sound_tr < -128 || *sound_tr > 127)
        ctx.error(st, t.line, "transposes must be from -128 to 127");
      const std::size_t at = replayer::sequence_voice_bytes * voices;
      e[at] = static_cast<std::uint8_t>(pattern.value_or(0));
      // Keeps the low 8 bits, so -12 is stored as 244; check_transposed_notes reads it back as
      // signed.
      e[at + 1] = static_cast<std::uint8_t>(*note_tr & 0xFF);
      e[at + 2] = static_cast<std::uint8_t>(*sound_tr & 0xFF);
      ++voices;
    }
    if (voices != 4 && !line.empty())
      ctx.error(st, line[0].line, "a song line needs four patterns (voices 0 to 3), found " +
                                      std::to_string(voices));
    // An entry is added even for a faulty line, which keeps entry numbers and body lines in step
    // for check_transposed_notes.
    entries.push_back(e);
  }
  // A speed written in the first line itself takes precedence over the one in the head.
  if (!entries.empty() && entries[0][replayer::entry_speed_at] == 0 && first_speed)
    entries[0][replayer::entry_speed_at] = static_cast<std::uint8_t>(*first_speed);
  return entries;
}

}  // namespace songc
