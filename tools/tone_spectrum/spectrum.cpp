// The held-tone measure (see spectrum.h).
#include "tools/tone_spectrum/spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <mutex>
#include <numeric>

namespace tone_spectrum {

namespace {

constexpr double kaiser_beta = 20;
// Wider than the window's main lobe, so what leaks from a harmonic isn't taken for a stray.
constexpr double guard_bins = 8;

std::mutex planner;  // FFTW's planner is not reentrant; executing a plan is

struct Transform {
  int n;
  double* in;
  fftw_complex* out;
  fftw_plan plan;

  explicit Transform(int size) : n(size) {
    // Held until the constructor returns, so the planning below is covered; measure() executes the
    // plan without it.
    std::lock_guard lock(planner);
    in = fftw_alloc_real(static_cast<std::size_t>(n));
    out = fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1));
    // FFTW_ESTIMATE leaves the arrays untouched while planning; the plan is tied to these two, so
    // measure() fills `in` afterwards.
    plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
  }
  ~Transform() {
    std::lock_guard lock(planner);
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
  }
  // A copy would destroy the plan and free both arrays twice.
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
};

// The Kaiser window's Bessel function (the standard library's: a measure needs no bit-exactness).
double bessel_i0(double x) { return std::cyl_bessel_i(0.0, x); }

}  // namespace

std::size_t coherent_frames(std::uint32_t source_rate, std::uint32_t cycle, std::uint32_t rate,
                            double min_seconds) {
  const std::uint64_t cycle_frames = std::uint64_t{cycle} * rate;
  // For 8,287 Hz, a cycle of 8 and 44,100 Hz: 352,800 / gcd 1 = 352,800 frames, 8 s holding 8,287
  // cycles.
  const std::uint64_t unit = cycle_frames / std::gcd(std::uint64_t{source_rate}, cycle_frames);
  const auto wanted = static_cast<std::uint64_t>(std::ceil(min_seconds * rate));
  // Rounds up to whole units, and gives one unit even when no time is asked for.
  return static_cast<std::size_t>(std::max<std::uint64_t>(1, (wanted + unit - 1) / unit) * unit);
}

Figures measure(std::span<const double> samples, double rate, double fundamental_hz,
                std::uint32_t cycle) {
  Transform t(static_cast<int>(samples.size()));
  const int n = t.n;
  const double i0_beta = bessel_i0(kaiser_beta);
  for (int i = 0; i < n; ++i) {
    // Runs from -1 to 1 across the span, which needs at least two samples.
    const double x = 2.0 * i / (n - 1) - 1;
    t.in[i] = samples[static_cast<std::size_t>(i)] *
              bessel_i0(kaiser_beta * std::sqrt(std::max(0.0, 1 - x * x))) / i0_beta;
  }
  fftw_execute(t.plan);
  const double bin_hz = rate / n;
  const double harmonic_bins = fundamental_hz / bin_hz;
  // Keeps the guard bands of neighbouring harmonics apart, with bins left between them to search
  // for strays.
  assert(harmonic_bins > 4 * guard_bins);
  double fundamental = 0, stray = 0, image = 0;
  int stray_bin = 0, image_bin = 0;
  for (int k = 0; k <= n / 2; ++k) {
    const double magnitude = std::hypot(t.out[k][0], t.out[k][1]);
    // The nearest harmonic's number: with harmonics 100 bins apart, bin 307 belongs to the third,
    // bin 309 to none.
    const double h = std::round(k / harmonic_bins);
    const bool own = h >= 1 && std::abs(k - h * harmonic_bins) <= guard_bins;
    if (own && h == 1) fundamental = std::max(fundamental, magnitude);
    if (own && h > cycle / 2 && magnitude > image) {
      image = magnitude;
      image_bin = k;
    }
    // The lowest bins hold the waveform's mean, spread by the window.
    if (own || k <= guard_bins) continue;
    if (magnitude > stray) {
      stray = magnitude;
      stray_bin = k;
    }
  }
  const auto below = [&](double m) {
    // A ratio, so the samples' scale and the window's gain cancel out.
    return m > 0 ? 20 * std::log10(fundamental / m) : std::numeric_limits<double>::infinity();
  };
  return {{below(stray), stray_bin * bin_hz}, {below(image), image_bin * bin_hz}};
}

std::vector<double> one_channel(std::span<const std::int16_t> stereo, int channel,
                                std::size_t from_frame, std::size_t frames) {
  std::vector<double> out;
  out.reserve(frames);
  // Ends early when the stereo runs out, so the result can be shorter than `frames`.
  for (std::size_t i = from_frame; i < from_frame + frames && 2 * i + 1 < stereo.size(); ++i)
    out.push_back(stereo[2 * i + static_cast<std::size_t>(channel)]);
  return out;
}

}  // namespace tone_spectrum
