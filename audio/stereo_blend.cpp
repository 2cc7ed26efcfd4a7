// Stereo narrowing (see stereo_blend.h).
#include "audio/stereo_blend.h"

#include <algorithm>

namespace audio {

// Blends each side of a stereo frame with a share of the other, in place; the two weights sum to
// 200. Leftover bytes short of a whole frame stay untouched.
void blend_stereo(std::span<std::uint8_t> pcm, int percent) {
  percent = std::clamp(percent, 0, 100);
  const std::int32_t near = 100 + percent, far = 100 - percent;
  for (std::size_t i = 0; i + 4 <= pcm.size(); i += 4) {
    const auto l = static_cast<std::int16_t>(pcm[i] | (pcm[i + 1] << 8));
    const auto r = static_cast<std::int16_t>(pcm[i + 2] | (pcm[i + 3] << 8));
    // |result| <= 32,768 x 200 / 200: always fits 16 bits.
    const auto nl = static_cast<std::int16_t>((l * near + r * far) / 200);
    // Uses the old l and r too: at 60 percent, l = 1000 and r = 0 become 800 and 200.
    const auto nr = static_cast<std::int16_t>((r * near + l * far) / 200);
    pcm[i] = static_cast<std::uint8_t>(nl);
    pcm[i + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(nl) >> 8);
    pcm[i + 2] = static_cast<std::uint8_t>(nr);
    pcm[i + 3] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(nr) >> 8);
  }
}

}  // namespace audio
