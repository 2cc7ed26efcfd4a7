// The AVX2 batches of the smooth reading (see sinc_reader_avx2.h). Compiled for the baseline
// processor: only the functions marked for AVX2 use it, and only after sinc_avx2_available() said
// the processor has it. Rendering thread, except sinc_avx2_available (any thread).
#include "audio/sinc_reader_avx2.h"

#include "audio/sinc_reader.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SINC_READER_AVX2 1
#include <immintrin.h>
#endif

namespace audio {

#if defined(SINC_READER_AVX2)

namespace {

enum class Sides { left, right, both };

[[gnu::target("avx2")]] inline __m256i load(const std::int16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// One frame's weights and steps sums as eight partial sums each, pairwise added:
// w01 w23 s01 s23 | w45 w67 s45 s67.
[[gnu::target("avx2")]] inline __m256i frame_sums(const std::int16_t* x, const SincRow& r) {
  const __m256i x0 = load(x), x1 = load(x + 16), xm = load(x + 8);
  const __m256i xo = _mm256_permute2x128_si256(x0, x1, 0x30);  // offsets -15..-8, 9..16
  const __m256i h = _mm256_madd_epi16(xm, load(r.middle_high));
  const __m256i l = _mm256_madd_epi16(xm, load(r.middle_low));
  const __m256i o = _mm256_madd_epi16(xo, load(r.outer));
  const __m256i w =
      _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(h, 8), l), _mm256_slli_epi32(o, 1));
  const __m256i s =
      _mm256_add_epi32(_mm256_madd_epi16(x0, load(r.step)), _mm256_madd_epi16(x1, load(r.step + 16)));
  return _mm256_hadd_epi32(w, s);
}

// y x gain >> 22 for the sample y in each 64-bit lane's low half, in the same low halves.
[[gnu::target("avx2")]] inline __m256i times_gain(__m256i y, __m256i gain) {
  return _mm256_srli_epi64(_mm256_mul_epi32(y, gain), sinc_weight_bits);
}

template <Sides sides>
[[gnu::target("avx2")]] std::uint32_t batches(const std::int16_t* stream, std::uint64_t& cursor_io,
                                              std::uint64_t step, std::int32_t left_gain,
                                              std::int32_t right_gain, const SincKernel& k,
                                              std::int32_t (*acc)[2], std::uint32_t frames) {
  const std::uint32_t count = frames / 4;
  std::uint64_t cursor = cursor_io;
  // The four frames' positions, one in each 64-bit lane, for their fractions' step bits.
  __m256i cursors = _mm256_set_epi64x(static_cast<long long>(cursor + 3 * step),
                                      static_cast<long long>(cursor + 2 * step),
                                      static_cast<long long>(cursor + step),
                                      static_cast<long long>(cursor));
  const __m256i advance = _mm256_set1_epi64x(static_cast<long long>(4 * step));
  const __m256i between_mask = _mm256_set1_epi64x((1 << sinc_between_bits) - 1);
  const __m256i lg = _mm256_set1_epi64x(left_gain), rg = _mm256_set1_epi64x(right_gain);
  for (std::uint32_t b = 0; b < count; ++b) {
    __m256i u[4];
    for (__m256i& frame : u) {
      const std::int16_t* x = stream + whole_of(cursor) - (sinc_half_taps - 1);
      frame = frame_sums(x, k.rows[fraction_of(cursor) >> sinc_row_shift]);
      cursor += step;
    }
    const __m256i ab = _mm256_hadd_epi32(u[0], u[1]), cd = _mm256_hadd_epi32(u[2], u[3]);
    // Frame i's weights sum in 32-bit lane 2i, its steps sum in lane 2i + 1.
    const __m256i sums = _mm256_add_epi32(_mm256_permute2x128_si256(ab, cd, 0x20),
                                          _mm256_permute2x128_si256(ab, cd, 0x31));
    const __m256i between = _mm256_and_si256(
        _mm256_srli_epi64(cursors, sinc_row_shift - sinc_between_bits), between_mask);
    cursors = _mm256_add_epi64(cursors, advance);
    // steps x between, then its bits 16..47 (the low 32 bits of the arithmetic shift).
    const __m256i product = _mm256_mul_epi32(_mm256_srli_epi64(sums, 32), between);
    const __m256i y = _mm256_add_epi32(sums, _mm256_srli_epi64(product, sinc_between_bits));
    // Left in the even 32-bit lanes, right in the odd: the accumulator's four frames.
    __m256i add;
    if constexpr (sides == Sides::left)
      add = _mm256_blend_epi32(times_gain(y, lg), _mm256_setzero_si256(), 0xAA);
    else if constexpr (sides == Sides::right)
      add = _mm256_slli_epi64(times_gain(y, rg), 32);
    else
      add = _mm256_blend_epi32(times_gain(y, lg), _mm256_slli_epi64(times_gain(y, rg), 32), 0xAA);
    auto* a = reinterpret_cast<__m256i*>(acc + 4 * b);
    _mm256_storeu_si256(a, _mm256_add_epi32(_mm256_loadu_si256(a), add));
  }
  cursor_io = cursor;
  return 4 * count;
}

}  // namespace

bool sinc_avx2_available() { return __builtin_cpu_supports("avx2"); }

std::uint32_t mix_smooth_avx2(const std::int16_t* stream, std::uint64_t& cursor,
                              std::uint64_t step, std::int32_t left_gain,
                              std::int32_t right_gain, const SincKernel& k,
                              std::int32_t (*acc)[2], std::uint32_t frames) {
  if (right_gain == 0)
    return batches<Sides::left>(stream, cursor, step, left_gain, 0, k, acc, frames);
  if (left_gain == 0)
    return batches<Sides::right>(stream, cursor, step, 0, right_gain, k, acc, frames);
  return batches<Sides::both>(stream, cursor, step, left_gain, right_gain, k, acc, frames);
}

#else

bool sinc_avx2_available() { return false; }

std::uint32_t mix_smooth_avx2(const std::int16_t*, std::uint64_t&, std::uint64_t, std::int32_t,
                              std::int32_t, const SincKernel&, std::int32_t (*)[2],
                              std::uint32_t) {
  return 0;
}

#endif

}  // namespace audio
