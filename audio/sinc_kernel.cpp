// The windowed-sinc tables (see sinc_kernel.h). Built once, on the caller's thread, before any
// rendering. Sine and Bessel function are written out as series here rather than taken from the
// C library, whose last bits differ between systems: the tables are the same everywhere.
#include "audio/sinc_kernel.h"

#include <cassert>
#include <cmath>
#include <memory>

namespace audio {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int middle_from = sinc_half_taps / 2;              // tap 8: offset -7
constexpr int middle_to = middle_from + sinc_half_taps;      // tap 24: offset 9, the first outer
constexpr std::int32_t row_sum = std::int32_t{1} << sinc_weight_bits;

// sin(pi x) for any x: reduced to |r| <= 1/2 around the nearest whole number, then its series.
double sin_pi(double x) {
  const double n = std::round(x);
  const double r = pi * (x - n);
  double term = r, sum = r;
  for (int k = 1; k < 16; ++k) {
    term *= -(r * r) / ((2 * k) * (2 * k + 1));
    sum += term;
  }
  return std::fmod(n, 2.0) == 0 ? sum : -sum;
}

// The modified Bessel function of the first kind, order 0: its power series, to the first term
// too small to change the sum (those after it are smaller still).
double bessel_i0(double x) {
  double term = 1, sum = 1;
  for (int k = 1; k < 64 && term >= sum * 0x1p-54; ++k) {
    const double half = x / (2 * k);
    term *= half * half;
    sum += term;
  }
  return sum;
}

// The lowpass kernel at a distance of u source samples: 2 fc sinc(2 fc u), windowed.
double kernel(double u) {
  static const double window_peak = bessel_i0(sinc_kaiser_beta);
  const double x = u / sinc_half_taps;
  if (x <= -1 || x >= 1) return 0;
  const double window = bessel_i0(sinc_kaiser_beta * std::sqrt(1 - x * x)) / window_peak;
  const double t = 2 * sinc_cutoff * u;
  const double sinc = t == 0 ? 1 : sin_pi(t) / (pi * t);
  return 2 * sinc_cutoff * sinc * window;
}

bool is_middle(int j) { return j >= middle_from && j < middle_to; }

// Row p's 32 weights in units of 2^-22, as the split form holds them (outer taps even), adding up
// to exactly 2^22: what rounding lost or gained goes to the largest tap.
void row_weights(int p, std::int32_t (&w)[sinc_taps]) {
  constexpr double unit = row_sum;
  std::int32_t sum = 0;
  int largest = middle_from;
  for (int j = 0; j < sinc_taps; ++j) {
    const double u = (j - (sinc_half_taps - 1)) - static_cast<double>(p) / sinc_phases;
    const double v = kernel(u) * unit;
    w[j] = is_middle(j) ? static_cast<std::int32_t>(std::lround(v))
                        : 2 * static_cast<std::int32_t>(std::lround(v / 2));
    sum += w[j];
    if (w[j] > w[largest]) largest = j;
  }
  w[largest] += row_sum - sum;
}

std::int16_t narrow(std::int32_t v) {
  assert(v >= -32'768 && v <= 32'767);
  return static_cast<std::int16_t>(v);
}

void make_kernel(SincKernel& k) {
  using Row = std::int32_t[sinc_taps];
  const auto w = std::make_unique<Row[]>(sinc_phases);  // 32 KiB: not on a small stack
  for (int p = 0; p < sinc_phases; ++p) row_weights(p, w[p]);
  for (int p = 0; p < sinc_phases; ++p) {
    SincRow& r = k.rows[p];
    // The row after the last is the first one a whole sample on: the same weights, one tap
    // later (the first tap's offset, -16, and the last's, 16, weigh nothing).
    std::int32_t next[sinc_taps];
    for (int j = 0; j < sinc_taps; ++j)
      next[j] = p + 1 < sinc_phases ? w[p + 1][j] : (j == 0 ? 0 : w[0][j - 1]);
    int outer = 0;
    for (int j = 0; j < sinc_taps; ++j) {
      if (is_middle(j)) {
        r.middle_high[j - middle_from] = narrow(w[p][j] >> 8);
        r.middle_low[j - middle_from] = static_cast<std::int16_t>(w[p][j] & 0xFF);
      } else {
        r.outer[outer++] = narrow(w[p][j] / 2);
      }
      r.step[j] = narrow(next[j] - w[p][j]);
    }
  }
  for (int i = 0; i <= sinc_curve_points; ++i)
    k.curve[i] = static_cast<std::int32_t>(
        std::lround(kernel(static_cast<double>(i) / (1 << sinc_curve_bits)) *
                    (1 << sinc_curve_weight_bits)));
}

std::unique_ptr<SincKernel> built_kernel() {
  auto k = std::make_unique<SincKernel>();
  make_kernel(*k);
  return k;
}

}  // namespace

const SincKernel& sinc_kernel() {
  static const std::unique_ptr<SincKernel> kernel = built_kernel();
  return *kernel;
}

}  // namespace audio
