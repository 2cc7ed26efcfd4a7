// How the listening mixer reads a staged channel smooth at a position (the one definition that
// its loops follow: the generic one here, SSE2 or plain C++, and the AVX2 one of
// sinc_reader_avx2.h, which must give the same integers). Inline; the rendering thread; integer
// arithmetic only.
#pragma once
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "audio/fixed_point.h"
#include "audio/sinc_kernel.h"

namespace audio {

constexpr int sinc_row_shift = fraction_bits - sinc_phase_bits;  // the position's fraction to a row
constexpr int sinc_between_bits = 16;   // the fraction's bits under the row's, for the step

// A row's two sums over the 32 samples from x (x[0] is the sample at offset -15): the weights'
// and the steps', in units of 2^-22 of a sample.
struct RowSums {
  std::int32_t weights;
  std::int32_t steps;
};

inline RowSums row_sums(const std::int16_t* x, const SincRow& row) {
#if defined(__SSE2__)
  const auto* xv = reinterpret_cast<const __m128i*>(x);
  const auto* high = reinterpret_cast<const __m128i*>(row.middle_high);
  const auto* low = reinterpret_cast<const __m128i*>(row.middle_low);
  const auto* outer = reinterpret_cast<const __m128i*>(row.outer);
  const auto* step = reinterpret_cast<const __m128i*>(row.step);
  const __m128i x0 = _mm_loadu_si128(xv), x1 = _mm_loadu_si128(xv + 1);
  const __m128i x2 = _mm_loadu_si128(xv + 2), x3 = _mm_loadu_si128(xv + 3);
  const __m128i h = _mm_add_epi32(_mm_madd_epi16(x1, _mm_load_si128(high)),
                                  _mm_madd_epi16(x2, _mm_load_si128(high + 1)));
  const __m128i l = _mm_add_epi32(_mm_madd_epi16(x1, _mm_load_si128(low)),
                                  _mm_madd_epi16(x2, _mm_load_si128(low + 1)));
  const __m128i o = _mm_add_epi32(_mm_madd_epi16(x0, _mm_load_si128(outer)),
                                  _mm_madd_epi16(x3, _mm_load_si128(outer + 1)));
  const __m128i w = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(h, 8), l), _mm_slli_epi32(o, 1));
  const __m128i s = _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(x0, _mm_load_si128(step)),
                                                _mm_madd_epi16(x1, _mm_load_si128(step + 1))),
                                  _mm_add_epi32(_mm_madd_epi16(x2, _mm_load_si128(step + 2)),
                                                _mm_madd_epi16(x3, _mm_load_si128(step + 3))));
  // w0 + w2, s0 + s2, w1 + w3, s1 + s3; then the upper half onto the lower.
  __m128i sum = _mm_add_epi32(_mm_unpacklo_epi32(w, s), _mm_unpackhi_epi32(w, s));
  sum = _mm_add_epi32(sum, _mm_unpackhi_epi64(sum, sum));
  return {_mm_cvtsi128_si32(sum), _mm_cvtsi128_si32(_mm_shuffle_epi32(sum, 1))};
#else
  RowSums sums{0, 0};
  for (int j = 0; j < 16; ++j)
    sums.weights += x[8 + j] * (row.middle_high[j] * 256 + row.middle_low[j]);
  for (int j = 0; j < 8; ++j)
    sums.weights += 2 * (x[j] * row.outer[j] + x[24 + j] * row.outer[8 + j]);
  for (int j = 0; j < 32; ++j) sums.steps += x[j] * row.step[j];
  return sums;
#endif
}

// The sample at a position of the stream (x at its whole part, `frac` its fraction): the row of
// the fraction's top 8 bits plus the step to the next row times the next 16 bits. In units of
// 2^-22; below 234 x 2^22 in magnitude (a row's weights add up to at most 1.83 in magnitude).
inline std::int32_t smooth_at(const std::int16_t* x, std::uint32_t frac, const SincKernel& k) {
  static_assert(sinc_taps == 32);
  const auto between = static_cast<std::int64_t>(
      (frac >> (sinc_row_shift - sinc_between_bits)) & ((1u << sinc_between_bits) - 1));
  const RowSums r = row_sums(x - (sinc_half_taps - 1), k.rows[frac >> sinc_row_shift]);
  return r.weights + static_cast<std::int32_t>((r.steps * between) >> sinc_between_bits);
}

// A smooth sample (2^-22 units) times a gain (g x pan, below 25,000) in the accumulator's units
// (2^-8 of the output), all bits kept.
inline std::int32_t smooth_scaled(std::int32_t s, std::int32_t gain) {
  return static_cast<std::int32_t>((std::int64_t{s} * gain) >> sinc_weight_bits);
}

}  // namespace audio
