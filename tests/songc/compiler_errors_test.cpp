// The compiler's error messages for bad sources: each case changes one thing in a small valid
// source and expects the error that names the file, the line and the fault, and no image.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "songc/compiler.h"

namespace songc {
namespace {

// Lines 1-9; the cases replace one of them or append after line 9 (the song block).
const std::vector<std::string> kBase = {
    "waveform w saw",   // 1
    "freq f",           // 2
    "  start w 0 end",  // 3
    "instrument i",     // 4
    "  freq f 64 end",  // 5
    "pattern p",        // 6
    "  C-3:i .*31",     // 7
    "song",             // 8
    "  p p p p",        // 9
};

struct Case {
  const char* what;
  int line;            // line to replace, or 0 to append
  std::string text;
  std::string error;   // expected among the errors
};

// Every include is refused: the sources stand alone.
std::optional<std::string> no_files(const std::string&, std::string& why) {
  why = "no such file";
  return std::nullopt;
}

std::string repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

std::string numbered(const std::string& prefix, const std::string& suffix, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += prefix + std::to_string(i) + suffix + "\n";
  return out;
}

std::string source_for(const Case& c) {
  std::vector<std::string> lines = kBase;
  if (c.line > 0) lines[c.line - 1] = c.text;
  else lines.push_back(c.text);
  std::ostringstream out;
  for (const std::string& l : lines) out << l << '\n';
  return out.str();
}

TEST(FcbuildErrors, BaseSourceCompiles) {
  const CompileResult r = compile_source(source_for({"", 0, "", ""}), "t.fcs", no_files);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_FALSE(r.image.empty());
}

TEST(FcbuildErrors, BadSourcesAreReportedWithFileAndLine) {
  const Case cases[] = {
      {"unknown note", 7, "  H-3:i .*31", "t.fcs:7: unknown note 'H-3'"},
      {"unknown note in a sequence", 3, "  start w E#3 end", "t.fcs:3: unknown note 'E#3'"},
      {"sequence over 64 bytes", 3, "  start w 0 " + repeat("1 ", 67) + "end",
       "t.fcs:2: frequency sequence 'f' is 71 bytes long (at most 64)"},
      {"envelope over 64 bytes", 5, "  freq f " + repeat("1 ", 60) + "end",
       "t.fcs:4: instrument 'i' is 66 bytes long (at most 64)"},
      {"too many samples", 0, numbered("sample s", " hat", 11),
       "t.fcs:20: too many samples: at most 10 (the module has 10 sample slots)"},
      {"too many waveforms", 0, numbered("waveform v", " saw", 54),
       "t.fcs:63: too many waveforms: at most 54 (frequency sequences reach waveforms 0 to 53 "
       "only)"},
      {"too many frequency sequences", 0, numbered("freq g", "\n  start w 0 end", 127),
       "t.fcs:262: too many frequency sequences: at most 127 (note starts compare the number as "
       "a signed byte)"},
      {"too many song entries", 0, repeat("  p p p p\n", 256),
       "t.fcs:8: the song has 257 entries (1 to 256)"},
      {"sample data over 81,920 bytes", 0,
       "sample big1 pad cycle=256 cycles=200\nsample big2 pad cycle=256 cycles=200",
       "t.fcs:11: sample data totals 102436 bytes, more than the 81920 the replayer holds; it "
       "passes the limit here"},
      {"sample too long", 0, "sample big pad cycle=256 cycles=256",
       "t.fcs:10: sample 'big': pad is too long"},
      {"unknown shape", 0, "waveform v zigzag",
       "t.fcs:10: waveform 'v': unknown waveform shape 'zigzag' (sine, triangle, saw, pulse, "
       "noise, data)"},
      {"unknown option", 0, "waveform v pulse width=3",
       "t.fcs:10: waveform 'v': unknown option 'width' for shape 'pulse'"},
      {"start without its note value", 3, "  start w end",
       "t.fcs:3: 'start' must be followed by a note value"},
      {"loop onto an end", 3, "  start w 0 x: end loop x",
       "t.fcs:3: loop to 'x' lands on an end or a loop, which the replayer would misread"},
      {"loop that never reaches a note", 3, "  start w 0 x: hold 0 loop x",
       "t.fcs:3: loop to 'x' reaches no note value and would never end"},
      {"unknown label", 3, "  start w 0 loop nowhere", "t.fcs:3: unknown label 'nowhere'"},
      {"silent instrument", 3, "  0 end",
       "t.fcs:5: frequency sequence 'f' does not begin with 'start': its notes would stay silent"},
      {"freq without a name after one that stays silent", 0,
       "freq g\n  0 end\ninstrument j\n  freq g freq",
       "t.fcs:13: 'freq' needs a frequency sequence name"},
      {"volume above 64", 5, "  freq f 70 end", "t.fcs:5: volume 70 is outside 0..64"},
      {"hold beyond a byte", 3, "  start w 0 hold 300 end",
       "t.fcs:3: 'hold' needs a tick count from 0 to 255, not '300'"},
      {"unknown instrument", 7, "  C-3:nope .*31", "t.fcs:7: unknown instrument 'nope'"},
      {"note without an instrument", 7, "  C-3 .*31",
       "t.fcs:7: note 'C-3' has no instrument (NOTE:NAME)"},
      {"pattern of 31 rows", 7, "  C-3:i .*30",
       "t.fcs:6: pattern 'p' has 31 rows: give 32, or end it early with 'end'"},
      {"pattern of 33 rows", 7, "  C-3:i .*32",
       "t.fcs:6: pattern 'p' has 33 rows: give 32, or end it early with 'end'"},
      {"note after a portamento row", 7, "  C-3:i~up2 D-3 .*30",
       "t.fcs:7: the row after a portamento row must be '.': it carries the speed"},
      {"portamento on the last row", 7, "  C-3:i .*30 D-3~down4",
       "t.fcs:7: portamento on a pattern's last row would take its speed from the next pattern"},
      {"portamento beyond 31", 7, "  C-3:i~up40 .*31",
       "t.fcs:7: bad portamento mark '~up40' (upN or downN with N 1 to 31, or ~off on an empty "
       "row)"},
      {"song line with three patterns", 9, "  p p p",
       "t.fcs:9: a song line needs four patterns (voices 0 to 3), found 3"},
      {"transpose off the table", 9, "  p p+30 p p",
       "t.fcs:9: voice 1: a note of its pattern, transposed by 30, falls outside the period "
       "table's notes"},
      {"unknown pattern", 9, "  p p q p", "t.fcs:9: unknown pattern 'q'"},
      {"no song", 8, "pattern q", "t.fcs: no song block"},
      {"name declared twice", 0, "pattern p\n  .*32", "t.fcs:10: 'p' is already declared at t.fcs:6"},
      {"unknown statement", 0, "tempo 120",
       "t.fcs:10: unknown statement 'tempo' (sample, waveform, freq, instrument, pattern, song, "
       "include)"},
      {"missing include", 0, "include missing.fcs",
       "t.fcs:10: cannot read included file 'missing.fcs': no such file"},
      // Nothing but a comment after a statement's arguments, in every statement.
      {"a word after a pattern's name", 6, "pattern p x",
       "t.fcs:6: extra word 'x' after 'pattern p' (only a comment may follow the name)"},
      {"a word after a frequency sequence's name", 2, "freq f 0",
       "t.fcs:2: extra word '0' after 'freq f' (only a comment may follow the name)"},
      {"a word after an instrument's name", 4, "instrument i speed 2",
       "t.fcs:4: extra word 'speed' after 'instrument i' (only a comment may follow the name)"},
      {"a word after a sound's options", 1, "waveform w saw loud",
       "t.fcs:1: waveform 'w': unknown option 'loud' for shape 'saw'"},
      {"a word after the song's speed", 8, "song speed 6 fast",
       "t.fcs:8: unknown word 'fast' after 'song'"},
      {"a word after an include's file", 0, "include a.fcs b.fcs",
       "t.fcs:10: include takes one file name"},
      {"a fifth pattern on a song line", 9, "  p p p p p",
       "t.fcs:9: a song line holds four patterns, one per voice"},
  };
  for (const Case& c : cases) {
    const CompileResult r = compile_source(source_for(c), "t.fcs", no_files);
    EXPECT_TRUE(r.image.empty()) << c.what;
    EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), c.error), r.errors.end())
        << c.what << "\n  expected: " << c.error << "\n  got:      "
        << (r.errors.empty() ? std::string("(no error)") : r.errors.front());
  }
}

TEST(FcbuildErrors, IncludedFilesReportTheirOwnNames) {
  const auto loader = [](const std::string& path, std::string&) -> std::optional<std::string> {
    if (path == "dir/sounds.fcs") return std::string("waveform w saw\nwaveform w sine\n");
    return std::nullopt;
  };
  const CompileResult r = compile_source("include sounds.fcs\n", "dir/song.fcs", loader);
  EXPECT_NE(std::find(r.errors.begin(), r.errors.end(),
                      "dir/sounds.fcs:2: 'w' is already declared at dir/sounds.fcs:1"),
            r.errors.end());
}

// Each file is read once: a cycle of includes is named once where it closes, a second include of
// a file is refused at its line, and the limits on depth and count are reported where they are
// passed; an include that cannot be read says why. None of them leaves errors behind it.
TEST(FcbuildErrors, IncludesAreReadOnceAndTheirFaultsSaidOnce) {
  using Files = std::map<std::string, std::string>;
  const std::string song = "song\n  p p p p\n", pattern = "pattern p\n  .*32\n";
  const auto chain = [&](int files) {  // t.fcs includes f1.fcs, which includes f2.fcs, ...
    Files chained{{"t.fcs", "include f1.fcs\n" + song}};
    for (int i = 1; i < files; ++i)
      chained["f" + std::to_string(i) + ".fcs"] = "include f" + std::to_string(i + 1) + ".fcs\n";
    chained["f" + std::to_string(files) + ".fcs"] = pattern;
    return chained;
  };
  Files many{{"t.fcs", song + pattern}};
  for (int i = 0; i < 65; ++i) {
    many["t.fcs"] += "include e" + std::to_string(i) + ".fcs\n";
    many["e" + std::to_string(i) + ".fcs"] = "# nothing\n";
  }
  struct Case {
    const char* what;
    Files files;
    std::vector<std::string> errors;  // all of them
  };
  const Case cases[] = {
      {"a cycle of two", {{"t.fcs", "include a.fcs\n" + song}, {"a.fcs", "include b.fcs\n"},
                          {"b.fcs", "include a.fcs\n" + pattern}},
       {"b.fcs:1: include cycle: a.fcs -> b.fcs -> a.fcs"}},
      {"the source including itself", {{"t.fcs", song + pattern + "include t.fcs\n"}},
       {"t.fcs:5: include cycle: t.fcs -> t.fcs"}},
      {"a cycle through a folder", {{"t.fcs", "include sub/a.fcs\n" + song},
                                    {"sub/a.fcs", pattern + "include ../t.fcs\n"}},
       {"sub/a.fcs:3: include cycle: t.fcs -> sub/a.fcs -> sub/../t.fcs"}},
      {"one file by two ways", {{"t.fcs", "include a.fcs\ninclude b.fcs\n" + song},
                                {"a.fcs", "include p.fcs\n"}, {"b.fcs", "include ./p.fcs\n"},
                                {"p.fcs", pattern}},
       {"b.fcs:1: './p.fcs' is already included at a.fcs:1"}},
      {"nine deep", chain(9),
       {"t.fcs:3: unknown pattern 'p'", "f8.fcs:1: includes nested too deeply"}},
      {"eight deep", chain(8), {}},
      {"65 files", many, {"t.fcs:69: too many included files"}},
      {"an include that cannot be read", {{"t.fcs", "include gone.fcs\n" + song + pattern}},
       {"t.fcs:1: cannot read included file 'gone.fcs': no such file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileLoader load = [&](const std::string& path, std::string& why) {
      const auto it = c.files.find(path);
      if (it == c.files.end()) return no_files(path, why);
      return std::optional<std::string>(it->second);
    };
    EXPECT_EQ(compile_source(c.files.at("t.fcs"), "t.fcs", load).errors, c.errors);
  }
}

// What editors on Windows write: a byte-order mark before the first line (of the source and of
// each include) and CR LF line ends. Each compiles to the module of its plain text.
TEST(FcbuildErrors, AByteOrderMarkAndCrLfLinesCompile) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string plain = source_for({"", 0, "", ""});
  std::string crlf;
  for (const char c : plain) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const auto included = [&](const std::string&, std::string&) {
    return std::optional<std::string>(mark + "pattern q\r\n  .*32\r\n");
  };
  const std::pair<std::string, std::string> cases[] = {
      {mark + plain, plain},
      {mark + crlf, plain},
      {mark + crlf + "include q.fcs\r\n", plain + "pattern q\n  .*32\n"},
  };
  for (const auto& [text, same_as] : cases) {
    SCOPED_TRACE(text.substr(0, 24));
    const CompileResult r = compile_source(text, "t.fcs", included);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.image, compile_source(same_as, "t.fcs", no_files).image);
  }
}

// The checks run kind by kind (statements, sounds, sequences, patterns, the song), not line by
// line; the list comes out in source order all the same: the including file first, then each
// include in the order it was read, by line within a file, and a fault found twice listed once.
TEST(FcbuildErrors, ErrorsComeInSourceOrderEachOnce) {
  const auto loader = [](const std::string& path, std::string&) -> std::optional<std::string> {
    if (path == "inc.fcs") return std::string("pattern q\n  C-3:nope .*31\ntempo 1\n");
    return std::nullopt;
  };
  const std::string text =
      "include inc.fcs\n"       // 1
      "freq f\n"                // 2
      "  start w E#3 end\n"     // 3: unknown note (sequences)
      "instrument i\n"          // 4
      "  freq f 70 end\n"       // 5: volume (instruments)
      "pattern p\n"             // 6
      "  C-3:x .*31\n"          // 7: unknown instrument (patterns)
      "song\n"                  // 8
      "  p p zz zz\n"           // 9: unknown pattern, twice on the line (song)
      "tempo 120\n";            // 10: unknown statement (first pass)
  const CompileResult r = compile_source(text, "t.fcs", loader);
  const std::vector<std::string> expected = {
      "t.fcs:3: unknown sample or waveform 'w'",
      "t.fcs:3: unknown note 'E#3'",
      "t.fcs:5: volume 70 is outside 0..64",
      "t.fcs:7: unknown instrument 'x'",
      "t.fcs:9: unknown pattern 'zz'",
      "t.fcs:10: unknown statement 'tempo' (sample, waveform, freq, instrument, pattern, song, "
      "include)",
      "inc.fcs:2: unknown instrument 'nope'",
      "inc.fcs:3: unknown statement 'tempo' (sample, waveform, freq, instrument, pattern, song, "
      "include)",
  };
  EXPECT_EQ(r.errors, expected);
}

// Only twenty are listed: the first twenty in source order, even when the checks find the later
// lines' faults first.
TEST(FcbuildErrors, TheListedErrorsAreTheFirstInSourceOrder) {
  std::string text = "song\n  p p p p\n";  // patterns are checked after the statements
  for (int i = 0; i < 25; ++i) text += "pattern p" + std::to_string(i) + "\n  C-3:x .*31\n";
  text += "tempo 1\n";  // found first, listed nowhere: 25 earlier lines have faults
  const CompileResult r = compile_source(text, "t.fcs", no_files);
  ASSERT_EQ(r.errors.size(), max_listed_errors + 1);
  EXPECT_EQ(r.errors[0], "t.fcs:2: unknown pattern 'p'");
  for (std::size_t i = 1; i < max_listed_errors; ++i)
    EXPECT_EQ(r.errors[i], "t.fcs:" + std::to_string(2 * i + 2) + ": unknown instrument 'x'");
  EXPECT_EQ(r.errors.back(), "and 7 more errors");
}

}  // namespace
}  // namespace songc
