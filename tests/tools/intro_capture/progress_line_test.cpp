// The progress line's text: the bar, the frames done and the time left from the pace so far.
#include <gtest/gtest.h>

#include "tools/intro_capture/progress_line.h"

namespace {

TEST(ProgressLine, BarFramesAndTimeLeft) {
  const std::string empty(30, '.');
  EXPECT_EQ(capture::progress_text(0, 4200, 0.0), "[" + empty + "] 0/4200 frames");
  // A quarter done in 20 s: 60 s to go.
  EXPECT_EQ(capture::progress_text(1050, 4200, 20.0),
            "[#######" + std::string(23, '.') + "] 1050/4200 frames, 1:00 left");
  EXPECT_EQ(capture::progress_text(4199, 4200, 3600.0),
            "[" + std::string(29, '#') + ".] 4199/4200 frames, 0:01 left");
  EXPECT_EQ(capture::progress_text(4200, 4200, 90.0),
            "[" + std::string(30, '#') + "] 4200/4200 frames");
}

}  // namespace
