// Where sound comes from: anything that fills a buffer with the next bytes of sound in the one
// sound format (platform/sound_format.h). The stream output pulls from one source; a program
// builds its chain from sources that wrap others (the mixer first). A source that can go back and
// render again from an earlier frame says so through rewind (the stream output's rewrite of what
// is still ahead of the device). Called on the rendering thread only: the caller's for an offline
// render, the refill thread for live playback.
#pragma once
#include <cstdint>
#include <span>

namespace audio {

class SoundSource {
 public:
  // Fills all of `bytes` (a whole number of frames) with the next sound.
  virtual void render(std::span<std::uint8_t> bytes) = 0;
  // Goes back so that the next render gives the sound from frame `frame` on (counted from this
  // source's first frame; at most the frames rendered so far). False, and nothing changes, when
  // it cannot; most sources cannot.
  virtual bool rewind(std::uint64_t frame) {
    (void)frame;
    return false;
  }

 protected:
  ~SoundSource() = default;
};

}  // namespace audio
