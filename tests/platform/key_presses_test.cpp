// What one key reads as at each examination, for presses and releases falling between
// examinations in every way a fast hand or a late event can make them fall.
#include "platform/key_presses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One examination: the presses reported since the last one, whether the key is held now, whether
// the keyboard can be read, and what the key must read as.
struct Examination {
  int presses;
  bool held;
  bool readable;
  bool down;
};

struct Case {
  std::string name;
  std::vector<Examination> examinations;
};

constexpr bool held = true, up = false, read = true, unread = false;

TEST(KeyPresses, EveryPressReadsAsDownAfterAnUp) {
  const std::vector<Case> cases = {
      {"held across examinations reads down until released",
       {{1, held, read, true}, {0, held, read, true}, {0, held, read, true}, {0, up, read, false}}},
      {"a tap between two examinations reads down once",
       {{1, up, read, true}, {0, up, read, false}}},
      {"released and pressed again between two examinations reads up once, then down",
       {{1, held, read, true}, {1, held, read, false}, {0, held, read, true},
        {0, up, read, false}}},
      {"two taps between two examinations read down, up, down, up",
       {{2, up, read, true}, {0, up, read, false}, {0, up, read, true}, {0, up, read, false}}},
      {"a press after a tap, both unread, is its own press",
       {{2, held, read, true}, {0, held, read, false}, {0, held, read, true},
        {0, held, read, true}}},
      {"without the focus the key reads up and its presses are forgotten",
       {{1, held, read, true}, {2, held, unread, false}, {0, up, read, false}}},
      {"held when the focus comes back reads down",
       {{0, held, unread, false}, {0, held, read, true}}},
  };
  for (const Case& c : cases) {
    platform::KeyPresses key;
    for (std::size_t i = 0; i < c.examinations.size(); ++i) {
      const Examination& e = c.examinations[i];
      for (int p = 0; p < e.presses; ++p) platform::note_key_press(key);
      const bool down = e.readable ? platform::read_key(key, e.held) : platform::forget_key(key);
      EXPECT_EQ(down, e.down) << c.name << ", examination " << i + 1;
    }
  }
}

TEST(KeyPresses, ManyPressesBetweenTwoExaminationsAreAllRead) {
  platform::KeyPresses key;
  for (int p = 0; p < 300; ++p) platform::note_key_press(key);
  int downs = 0;
  bool last = false;
  for (int e = 0; e < 600; ++e) {
    const bool down = platform::read_key(key, false);
    downs += down && !last;
    last = down;
  }
  EXPECT_EQ(downs, 255);  // the most kept; no hand presses that often between two frames
}

}  // namespace
