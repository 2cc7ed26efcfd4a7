// The intro's sound as one stream of bytes from the moment its music starts, exactly as the live
// output plays it: the output's lead-in, then the embedded song from its first tick (silence if
// the song were refused), in the one sound format. The song is rendered as it is read. Main
// thread.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "audio/output.h"

namespace replayer {
struct Song;
}

namespace capture {

class IntroSound {
 public:
  IntroSound();
  ~IntroSound();
  IntroSound(const IntroSound&) = delete;
  IntroSound& operator=(const IntroSound&) = delete;

  // Fills `out` with the next bytes of the sound (a whole number of stereo samples).
  void read(std::span<std::uint8_t> out);

 private:
  std::unique_ptr<replayer::Song> song_;
  bool playing_ = false;  // the song was accepted
  audio::LeadIn stream_;  // the lead-in, then the song
};

}  // namespace capture
