// The smooth reading of sinc_reader.h four frames at a time with AVX2, for processors that have
// it: each frame's two row sums in 256-bit registers, the four frames' sums gathered into one,
// then the step, the gains and the accumulator four frames at once. The same integers as
// smooth_at and smooth_scaled, frame for frame. Rendering thread; no allocation.
#pragma once
#include <cstdint>

#include "audio/sinc_kernel.h"

namespace audio {

// True when this build has the AVX2 loop and the processor runs it.
bool sinc_avx2_available();

// Adds to acc[0..] the smooth samples of `stream` at `cursor`, `cursor` + `step`, ... times the
// gains, in whole batches of four frames out of `frames`, and moves `cursor` past them. Returns
// the frames done (a multiple of four; none without AVX2); the caller does the rest.
std::uint32_t mix_smooth_avx2(const std::int16_t* stream, std::uint64_t& cursor,
                              std::uint64_t step, std::int32_t left_gain,
                              std::int32_t right_gain, const SincKernel& k,
                              std::int32_t (*acc)[2], std::uint32_t frames);

}  // namespace audio
