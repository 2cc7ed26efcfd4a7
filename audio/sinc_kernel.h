// The band-limited interpolation kernel of the listening mixer: a Kaiser-windowed sinc of 32 taps,
// in two fixed-point tables made once, on the first call of sinc_kernel() (the caller's thread,
// before any rendering; never on the audio path). The tables are computed with additions,
// multiplications, divisions and square roots only, so every target makes the same bits.
#pragma once
#include <cstdint>

namespace audio {

// Source samples read on each side of the position: taps sit at whole offsets -15..16 from the
// sample below the position.
constexpr int sinc_half_taps = 16;
constexpr int sinc_taps = 2 * sinc_half_taps;
// Cutoff of the lowpass (where it passes half) in cycles per source sample (0.5 would be the
// source's Nyquist frequency), and the Kaiser window's shape. Chosen by measuring held one-cycle
// waveforms: everything from 0.534 of the source rate up (where an 8-sample square's third
// harmonic lands when the output is slower than the source) lies 116 dB or more down, and the
// passband keeps 0.35 of the source rate within 0.4 dB.
constexpr double sinc_cutoff = 0.41;
constexpr double sinc_kaiser_beta = 12.0;
// The weights in units of 2^-22: a constant sample passes as itself times 2^22.
constexpr int sinc_weight_bits = 22;
// Rows for the position's fraction, one every 1/256 of a sample; between a row and the next (for
// the last, the first one a sample on) the weights are interpolated linearly.
constexpr int sinc_phase_bits = 8;
constexpr int sinc_phases = 1 << sinc_phase_bits;
// The kernel's curve for stretched reading (an output rate below the source rate): points per
// unit of distance, interpolated linearly, in units of 2^-26.
constexpr int sinc_curve_bits = 11;
constexpr int sinc_curve_points = sinc_half_taps << sinc_curve_bits;
constexpr int sinc_curve_weight_bits = 26;

// One row: the weights of the 32 samples at offsets -15..16 for a fraction of p / 256, split so
// that 16-bit products keep all 22 bits. The 16 middle taps (offsets -7..8) are high * 256 + low
// (low 0..255); the outer 8 on each side (under 0.009 in magnitude) are `outer` * 2. `step` is
// the next row's weights minus these, all 32 taps in order, in units of 2^-22. Each row's
// weights add up to exactly 2^22 (a constant passes unchanged); each step to 0.
struct alignas(16) SincRow {
  std::int16_t middle_high[16];  // offsets -7..8
  std::int16_t middle_low[16];
  std::int16_t outer[16];        // offsets -15..-8, then 9..16
  std::int16_t step[32];         // offsets -15..16
};

struct SincKernel {
  alignas(64) SincRow rows[sinc_phases];
  // curve[k]: the kernel at a distance of k / 2,048 samples, k = 0..32,768 (the last is 0).
  std::int32_t curve[sinc_curve_points + 1];
};

// The one kernel, built on the first call (which must come before any rendering thread uses it).
const SincKernel& sinc_kernel();

}  // namespace audio
