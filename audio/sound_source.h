// Where sound comes from: anything that fills a buffer with the next bytes of 44,100 Hz signed
// 16-bit little-endian stereo (left first). The stream output pulls from one source; a program
// builds its chain from sources that wrap others (the mixer first). Called on the rendering
// thread only: the caller's for a prefill or an offline render, afterwards the refill thread.
#pragma once
#include <cstdint>
#include <span>

namespace audio {

class SoundSource {
 public:
  // Fills all of `bytes` (a whole number of 4-byte stereo samples) with the next sound.
  virtual void render(std::span<std::uint8_t> bytes) = 0;

 protected:
  ~SoundSource() = default;
};

}  // namespace audio
