// The keyboard numbering the hosts give keys: SDL scancodes (USB usage numbers) to set-1 scan
// codes. The numbers on the left are SDL's fixed scancode values.
#include <gtest/gtest.h>

#include "platform/desktop/input_keys.h"

namespace {

TEST(Set1ScanCodes, CommonKeys) {
  struct Case { int sdl, set1; const char* name; };
  const Case cases[] = {
      {44, 57, "space"}, {41, 1, "escape"},  {4, 30, "a"},      {29, 44, "z"},
      {30, 2, "1"},      {40, 28, "return"}, {58, 59, "F1"},    {69, 88, "F12"},
      {224, 29, "left control"}, {228, 157, "right control"}, {82, 200, "up"},
      {0, 0, "unknown"}, {-1, 0, "negative"}, {100000, 0, "out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::desktop::set1_scan_code(c.sdl), c.set1) << c.name;
}

TEST(Set1ScanCodes, NoTwoKeysShareACode) {
  int owner[256] = {};
  for (int sdl = 0; sdl < 512; ++sdl) {
    const int code = platform::desktop::set1_scan_code(sdl);
    if (code == 0) continue;
    EXPECT_EQ(owner[code], 0) << "set-1 code " << code;
    owner[code] = sdl;
  }
}

}  // namespace
