// Where sound comes from: anything that fills a buffer with the next bytes of sound in the one
// sound format (platform/sound_format.h). The stream output pulls from one source; a program
// builds its chain from sources that wrap others (the mixer first). Called on the rendering
// thread only: the caller's for an offline render, the refill thread for live playback.
#pragma once
#include <cstdint>
#include <span>

namespace audio {

class SoundSource {
 public:
  // Fills all of `bytes` (a whole number of frames) with the next sound.
  virtual void render(std::span<std::uint8_t> bytes) = 0;

 protected:
  ~SoundSource() = default;
};

}  // namespace audio
