// The windowed-sinc tables (see sinc_kernel.h). Built once, on the caller's thread, before any
// rendering. Sine and Bessel function are written out as series here rather than taken from the
// C library, whose last bits differ between systems: the tables are the same everywhere.
#include "audio/sinc_kernel.h"

#include <cmath>

namespace audio {

namespace {

constexpr double pi = 3.14159265358979323846;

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

// The modified Bessel function of the first kind, order 0: its power series.
double bessel_i0(double x) {
  double term = 1, sum = 1;
  for (int k = 1; k < 64; ++k) {
    const double half = x / (2 * k);
    term *= half * half;
    sum += term;
  }
  return sum;
}

// The lowpass kernel at a distance of u source samples: 2 fc sinc(2 fc u), windowed.
double kernel(double u) {
  const double x = u / sinc_half_taps;
  if (x <= -1 || x >= 1) return 0;
  const double window =
      bessel_i0(sinc_kaiser_beta * std::sqrt(1 - x * x)) / bessel_i0(sinc_kaiser_beta);
  const double t = 2 * sinc_cutoff * u;
  const double sinc = t == 0 ? 1 : sin_pi(t) / (pi * t);
  return 2 * sinc_cutoff * sinc * window;
}

constexpr double unit = 1 << sinc_coefficient_bits;

SincKernel make_kernel() {
  SincKernel k{};
  for (int p = 0; p <= sinc_phases; ++p) {
    std::int32_t sum = 0;
    int largest = 0;
    for (int j = 0; j < sinc_taps; ++j) {
      const double u = (j - (sinc_half_taps - 1)) - static_cast<double>(p) / sinc_phases;
      const auto w = static_cast<std::int16_t>(std::lround(kernel(u) * unit));
      k.phases[p][j] = w;
      sum += w;
      if (w > k.phases[p][largest]) largest = j;
    }
    // What rounding lost or gained goes to the largest tap, so the row's sum is exactly one.
    k.phases[p][largest] = static_cast<std::int16_t>(k.phases[p][largest] + (unit - sum));
  }
  for (int i = 0; i <= sinc_curve_points; ++i)
    k.curve[i] = static_cast<std::int32_t>(
        std::lround(kernel(static_cast<double>(i) / (1 << sinc_curve_bits)) * unit));
  return k;
}

}  // namespace

const SincKernel& sinc_kernel() {
  static const SincKernel kernel = make_kernel();
  return kernel;
}

}  // namespace audio
