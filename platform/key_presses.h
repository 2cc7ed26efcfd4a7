// What one key reads as at each examination of the keyboard, from the presses the window's
// messages reported since the last one and whether the key is held now. Every host keeps one per
// key it reports. A press released again before the next examination still reads as down once; a
// release followed by a new press before the next examination reads as up once, then down, so the
// frame loop sees every press however short the gap before it. Main thread only.
#pragma once
#include <cstdint>

namespace platform {

struct KeyPresses {
  std::uint8_t unread = 0;  // presses not yet read as down (at most 255 are kept)
  bool read_down = false;   // what the last examination read
};

// A press of the key; the system's repeats of a held key are not presses.
inline void note_key_press(KeyPresses& key) {
  if (key.unread < 255) ++key.unread;
}

// This examination's reading of the key, which is `held` now.
inline bool read_key(KeyPresses& key, bool held) {
  bool down = held;
  if (key.unread > 0) {
    down = !key.read_down;  // the release before an unread press shows first
    if (down) --key.unread;
  }
  key.read_down = down;
  return down;
}

// An examination that cannot read the keyboard: the key reads up and its presses are forgotten.
inline bool forget_key(KeyPresses& key) {
  key = {};
  return false;
}

}  // namespace platform
