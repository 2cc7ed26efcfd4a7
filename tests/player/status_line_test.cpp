// What the terminal shows and reads: the keys that end live playback (and the key sequences that
// must not), the status line's fields, meters and width, and the render's progress bar.
#include <gtest/gtest.h>

#include <string>

#include "player/live_player.h"
#include "player/status_line.h"
#include "platform/posix/terminal_keys.h"

namespace player {
namespace {

bool quits(const std::string& keys) {
  return keys_ask_to_quit(
      platform::terminal_keys(reinterpret_cast<const std::uint8_t*>(keys.data()), keys.size()));
}

TEST(TerminalKeys, QAndALoneEscapeQuitKeySequencesDoNot) {
  for (const char* keys : {"q", "Q", "\x1b", "xyq", "\x1b[A\x1b", "\x1bx"}) EXPECT_TRUE(quits(keys)) << testing::PrintToString(std::string(keys));
  for (const char* keys : {"", "x", "\x1b[A", "\x1bOP", "\x1b[15~", "\x1b[1;5C", "\x1b[Aa"})
    EXPECT_FALSE(quits(keys)) << testing::PrintToString(std::string(keys));
}

TEST(StatusLine, ShowsPositionTimesAndOneMeterPerVoice) {
  StatusInfo s;
  s.heard = {3, 17, 5, {63, 0, 1, 32}, 0};
  s.song = {24, 3840};    // 76.8 s
  s.elapsed_ticks = 612;  // 12.24 s
  const std::string line = status_line(s);
  EXPECT_NE(line.find("entry   3/24"), std::string::npos) << line;
  EXPECT_NE(line.find("row 17"), std::string::npos) << line;
  EXPECT_NE(line.find("speed   5"), std::string::npos) << line;
  EXPECT_NE(line.find("00:12.2 / 01:16.8"), std::string::npos) << line;
  EXPECT_NE(line.find(" ###### ...... #..... ###..."), std::string::npos) << line;

  s.heard.entry = s.song.entries = 256;
  s.heard.row = 31;
  s.heard.speed = 255;
  s.elapsed_ticks = s.song.pass_ticks = 256ull * 32 * 255;  // the longest pass: 11.6 hours
  const std::string widest = status_line(s);
  EXPECT_LE(widest.size(), 79u) << widest;
  EXPECT_NE(widest.find("696:19.2"), std::string::npos) << widest;
}

// On a terminal narrower than the line, the line fits in all but its last column (where the
// terminal would wrap it) by dropping, in turn, the meters, the pass's length and the words; a
// message shown instead keeps its end (the file's name and line, and what is wrong).
TEST(StatusLine, FitsTheTerminalsWidth) {
  StatusInfo s;
  s.heard = {3, 17, 5, {64, 0, 1, 32}, 0};
  s.song = {24, 3840};
  s.elapsed_ticks = 612;
  const std::string full = status_line(s);
  struct Case {
    int columns;
    const char* expected;  // the whole line when null
  };
  const Case cases[] = {{0, nullptr},  // not known: as wide as ever
                        {200, nullptr},
                        {80, nullptr},
                        {70, "entry   3/24  row 17 speed   5 00:12.2 / 01:16.8"},
                        {45, "entry   3/24  row 17 speed   5 00:12.2"},
                        {38, "3/24 17 00:12.2"},
                        {10, "3/24 17 0"},
                        {1, "3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(status_line(s, c.columns), c.expected != nullptr ? c.expected : full);
  }
  const std::string error =
      "/home/someone/songs/a/long/path/patterns.fcs:13: unknown instrument 'nope'";
  EXPECT_EQ(fit_message(error, 40), "..." + error.substr(error.size() - 36));
  EXPECT_TRUE(fit_message(error, 40).ends_with(".fcs:13: unknown instrument 'nope'"));
  EXPECT_EQ(fit_message(error, 0), error);  // 76 characters: within the 79 of an unknown width
  EXPECT_EQ(fit_message(error, 4), "pe'");
}

TEST(StatusLine, ProgressBarFillsWithTheShareDone) {
  EXPECT_EQ(progress_bar(0, 10), "[..............................]   0%");
  EXPECT_EQ(progress_bar(5, 10), "[###############...............]  50%");
  EXPECT_EQ(progress_bar(12, 10), "[##############################] 100%");
  EXPECT_EQ(progress_bar(0, 0), "[##############################] 100%");
}

}  // namespace
}  // namespace player
