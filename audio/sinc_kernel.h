// The band-limited interpolation kernel of the listening mixer: a Kaiser-windowed sinc of 16 taps,
// in two fixed-point tables made once, on the first call of sinc_kernel() (the caller's thread,
// before any rendering; never on the audio path). The tables are computed with additions,
// multiplications, divisions and square roots only, so every target makes the same bits.
#pragma once
#include <cstdint>

namespace audio {

// Source samples read on each side of the position: taps sit at whole offsets -7..8 from the
// sample below the position.
constexpr int sinc_half_taps = 8;
constexpr int sinc_taps = 2 * sinc_half_taps;
// Cutoff of the lowpass (where it passes half) in cycles per source sample (0.5 would be the
// source's Nyquist frequency), and the Kaiser window's shape. Chosen by measuring held one-cycle
// waveforms: the images of a 50 % pulse's 15th harmonic fall just above half the source rate and
// need the cutoff this far down to stay 60 dB under the fundamental with 16 taps.
constexpr double sinc_cutoff = 0.40;
constexpr double sinc_kaiser_beta = 7.0;
constexpr int sinc_coefficient_bits = 15;  // coefficients in units of 2^-15
// Phases of the position's fraction: the nearest of 256 (plus the one a whole sample on).
constexpr int sinc_phase_bits = 8;
constexpr int sinc_phases = 1 << sinc_phase_bits;
// The kernel's curve for stretched reading (an output rate below the source rate): points per
// unit of distance, interpolated linearly.
constexpr int sinc_curve_bits = 8;
constexpr int sinc_curve_points = sinc_half_taps << sinc_curve_bits;

struct SincKernel {
  // phases[p][j]: the weight of the sample at offset j - 7 from the one below the position, for
  // a fraction of p / 256. Every row sums to exactly 2^15, so a constant passes unchanged.
  alignas(64) std::int16_t phases[sinc_phases + 1][sinc_taps];
  // curve[k]: the kernel at a distance of k / 256 samples, k = 0..2,048 (the last is 0).
  std::int32_t curve[sinc_curve_points + 1];
};

// The one kernel, built on the first call (which must come before any rendering thread uses it).
const SincKernel& sinc_kernel();

}  // namespace audio
