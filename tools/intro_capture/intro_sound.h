// The intro's sound as one stream of bytes from the moment its music starts: the 400 ms of silence
// that the sound ring holds before the player is marked playing, then the embedded song from its
// first tick, byte for byte as the offline render gives it (silence if the song were rejected).
// 44,100 Hz, 16-bit little-endian stereo, left first. The song is rendered as it is read. Main
// thread. The one place that knows how the intro's sound is made.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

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
  bool playing_ = false;        // the song was accepted
  std::uint64_t lead_in_left_;  // bytes of silence still to give
};

}  // namespace capture
