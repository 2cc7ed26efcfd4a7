// The stray-component measure (see spectrum.h).
#include "tools/tone_spectrum/spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tone_spectrum {

namespace {

// Cuts one channel out of interleaved stereo, then windows and transforms it to compare the
// loudest bin near the fundamental with the loudest bin outside the harmonics' guard bands. Only
// their ratio is returned, so the transform is left unscaled.
constexpr double kaiser_beta = 14;

// The Kaiser window's Bessel function (the standard library's: a measure needs no bit-exactness).
double bessel_i0(double x) { return std::cyl_bessel_i(0.0, x); }

}  // namespace

std::vector<std::int16_t> one_channel(std::span<const std::int16_t> stereo, int channel,
                                      std::size_t from_frame, std::size_t frames) {
  std::vector<std::int16_t> out;
  // The second test stops at the last whole frame, so a range past the end gives fewer values: 10
  // values from frame 3 yield frames 3 and 4.
  for (std::size_t i = from_frame; i < from_frame + frames && 2 * i + 1 < stereo.size(); ++i)
    out.push_back(stereo[2 * i + channel]);
  return out;
}

Stray strongest_stray(std::span<const std::int16_t> samples, double rate, double fundamental_hz,
                      int harmonics, double guard_hz) {
  const int n = static_cast<int>(samples.size());
  double* in = fftw_alloc_real(n);
  fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
  fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
  const double i0_beta = bessel_i0(kaiser_beta);
  for (int i = 0; i < n; ++i) {
    // Maps the first sample to -1 and the last to 1, so the window peaks mid-span.
    const double x = 2.0 * i / (n - 1) - 1;
    in[i] = samples[i] * bessel_i0(kaiser_beta * std::sqrt(std::max(0.0, 1 - x * x))) / i0_beta;
  }
  fftw_execute(plan);
  const double bin_hz = rate / n;
  double fundamental = 0, stray = 0, stray_hz = 0;
  for (int k = 0; k <= n / 2; ++k) {
    const double hz = k * bin_hz;
    const double magnitude = std::hypot(out[k][0], out[k][1]);
    // With a 440 Hz fundamental, 1300 Hz rounds to harmonic 3 (1320 Hz), 20 Hz away.
    const double nearest = std::round(hz / fundamental_hz);
    const bool own = nearest >= 1 && nearest <= harmonics &&
                     std::abs(hz - nearest * fundamental_hz) <= guard_hz;
    if (own && nearest == 1) fundamental = std::max(fundamental, magnitude);
    if (own || hz < fundamental_hz / 2) continue;
    if (magnitude > stray) {
      stray = magnitude;
      stray_hz = hz;
    }
  }
  fftw_destroy_plan(plan);
  fftw_free(out);
  fftw_free(in);
  // The floor avoids dividing by zero when no stray was found; a 1000:1 ratio gives 60 dB.
  return {20 * std::log10(fundamental / std::max(stray, 1e-300)), stray_hz};
}

}  // namespace tone_spectrum
