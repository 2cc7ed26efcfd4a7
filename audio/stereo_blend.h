// Stereo narrowing after mixing: the mixer's hard left/right split (channels 0 and 3 left, 1 and 2
// right) pulled towards the middle for headphones. Integer arithmetic on finished 16-bit PCM, in
// place, no state; called on whichever thread renders.
#pragma once
#include <cstdint>
#include <span>

namespace audio {

// Each side of 16-bit little-endian stereo PCM becomes (side x (100 + p) + other side x (100 - p))
// / 200, truncated towards zero: 100 is the identity, 0 mono. `percent` is clamped to 0..100.
void blend_stereo(std::span<std::uint8_t> pcm, int percent);

}  // namespace audio
