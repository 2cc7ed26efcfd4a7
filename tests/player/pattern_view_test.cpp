// The pattern view and the library call under it: the rows a module holds at an entry, as heard
// (with the entry's transposes), the commands of a row, a pattern that ends early, the heard row
// marked among its neighbours, fitted to a terminal's width and height; and the key that toggles
// the view.
#include <gtest/gtest.h>

#include <cstring>

#include "player/live_player.h"
#include "player/module_handle.h"
#include "player/pattern_view.h"
#include "platform/posix/terminal_keys.h"
#include "songc/compiler.h"

namespace player {
namespace {

// Rows 0-5: a note with portamento up 5 (its value in row 1), an empty row, a sharp, two empty
// rows, portamento off; row 6 a high note (the instrument goes on), then 24 empty rows and the
// pattern's end on row 31.
constexpr const char* kSource = R"(waveform w saw
freq f
  start w 0 end
instrument i
  freq f 64 end
instrument j
  freq f 32 end
pattern p
  C-1:i~up5 . D#2:j .*2 .~off A-4 .*24 end
pattern q
  E-3:i .*31
song speed 5
  p p+2 q p-1:s1
  q q q q
)";

ModuleHandle open_source(const char* text) {
  const songc::CompileResult r = songc::compile_source(
      text, "t.fcs", [](const std::string&, std::string&) { return std::nullopt; });
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  fc14_module* m = nullptr;
  EXPECT_EQ(fc14_open_memory(r.image.data(), r.image.size(), &m), FC14_OK);
  return ModuleHandle(m);
}

TEST(PatternView, TheLibraryGivesTheRowsAsTheSongReadsThem) {
  const ModuleHandle m = open_source(kSource);
  fc14_pattern p{};
  ASSERT_EQ(fc14_get_pattern(m.get(), 0, 3, &p), FC14_OK);
  EXPECT_EQ(p.pattern, 0u);
  EXPECT_EQ(p.note_transpose, -1);
  EXPECT_EQ(p.sound_transpose, 1);
  struct Row {
    int note, instrument, portamento, value, played;
  };
  const Row expected[] = {{72, 0, 1, 5, 1},  // C-1 is index 0, stored as its repeat at 72
                          {0, 0, 0, 0, 1}, {15, 1, 0, 0, 1}, {0, 0, 0, 0, 1},
                          {0, 0, 0, 0, 1}, {0, 0, 2, 0, 1},  {45, 1, 0, 0, 1}};
  for (int r = 0; r < 7; ++r) {
    SCOPED_TRACE(r);
    const fc14_row& got = p.rows[r];
    EXPECT_EQ(got.note, expected[r].note);
    EXPECT_EQ(got.instrument, expected[r].instrument);
    EXPECT_EQ(got.portamento, expected[r].portamento);
    EXPECT_EQ(got.porta_value, expected[r].value);
    EXPECT_EQ(got.played, expected[r].played);
  }
  EXPECT_EQ(p.rows[30].played, 1);
  EXPECT_EQ(p.rows[31].played, 0);  // "end": the pattern stops before it
  for (const auto& [entry, voice] : {std::pair{2u, 0u}, {0u, 4u}})
    EXPECT_EQ(fc14_get_pattern(m.get(), entry, voice, &p), FC14_ERROR_ARGUMENT);
  EXPECT_EQ(fc14_get_pattern(nullptr, 0, 0, &p), FC14_ERROR_ARGUMENT);
  EXPECT_EQ(fc14_get_pattern(m.get(), 0, 0, nullptr), FC14_ERROR_ARGUMENT);
}

TEST(PatternView, ShowsTheFourVoicesAroundTheHeardRow) {
  const ModuleHandle m = open_source(kSource);
  const std::vector<std::string> at0 = pattern_view(m.get(), 0, 0);
  const std::vector<std::string> expected0 = {
      "entry   0  patterns   0   0   1   0",
      "",
      "",
      "",
      ">00 | C-1 00 ^05 | D-1 00 ^05 | E-3 00     | B-0 01 ^05",  // transposed +2 and -1
      " 01 | ... ..     | ... ..     | ... ..     | ... ..    ",
      " 02 | D#2 01     | F-2 01     | ... ..     | D-2 02    ",
      " 03 | ... ..     | ... ..     | ... ..     | ... ..    ",
  };
  EXPECT_EQ(at0, expected0);
  const std::vector<std::string> at31 = pattern_view(m.get(), 0, 31);
  EXPECT_EQ(at31[4], ">31 |            |            | ... ..     |           ");
  EXPECT_EQ(at31[1], " 28 | ... ..     | ... ..     | ... ..     | ... ..    ");
  EXPECT_TRUE(pattern_view(m.get(), 2, 0).empty());
  EXPECT_EQ(note_name(60), "C-0");
  EXPECT_EQ(note_name(119), "B-4");
  EXPECT_EQ(note_name(50), "^^^");
}

// Fitted to a terminal: the voices that fit the width whole, every line within all but the last
// column, and, on a terminal too low for the view, the heard row and those around it that fit,
// under the head line.
TEST(PatternView, FitsTheTerminal) {
  const ModuleHandle m = open_source(kSource);
  const std::vector<std::string> whole = pattern_view(m.get(), 0, 0);
  EXPECT_EQ(pattern_view(m.get(), 0, 0, 80, 24), whole);
  EXPECT_EQ(pattern_view(m.get(), 0, 0, 0, 8), whole);  // width not known
  const std::vector<std::string> narrow = pattern_view(m.get(), 0, 5, 40, 24);
  ASSERT_EQ(narrow.size(), whole.size());
  EXPECT_EQ(narrow[0], "entry   0  patterns   0   0   1   0");
  EXPECT_EQ(narrow[4], ">05 | ... .. ^-- | ... .. ^--");  // two voices of four
  for (const int columns : {1, 10, 16, 17, 30}) {
    for (const std::string& line : pattern_view(m.get(), 0, 5, columns, 24))
      EXPECT_LE(line.size(), static_cast<std::size_t>(std::max(columns - 1, 1))) << line;
  }
  struct Low {
    std::size_t lines;
    std::vector<std::string> first_three;  // of each line
  };
  const Low lows[] = {{1, {">05"}}, {2, {"ent", ">05"}}, {3, {"ent", " 04", ">05"}},
                      {4, {"ent", " 04", ">05", " 06"}}};
  for (const Low& low : lows) {
    std::vector<std::string> got;
    for (const std::string& line : pattern_view(m.get(), 0, 5, 80, low.lines))
      got.push_back(line.substr(0, 3));
    EXPECT_EQ(got, low.first_three) << low.lines << " lines";
  }
}

TEST(PatternView, PTogglesItButNotInsideAKeySequence) {
  const struct {
    const char* keys;
    int presses;
  } cases[] = {{"p", 1}, {"Pp", 2}, {"x", 0}, {"\x1bOP", 0}, {"\x1b[1;5P", 0}, {"\x1bOPp", 1}};
  for (const auto& c : cases)
    EXPECT_EQ(view_key_presses(platform::terminal_keys(
                  reinterpret_cast<const std::uint8_t*>(c.keys), std::strlen(c.keys))),
              c.presses)
        << testing::PrintToString(std::string(c.keys));
}

}  // namespace
}  // namespace player
