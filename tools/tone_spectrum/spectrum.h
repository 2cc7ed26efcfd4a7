// Measuring a held tone: how far the strongest component that is no harmonic of its fundamental
// lies below the fundamental, and how far the strongest image of the one-cycle waveform (a
// harmonic above the cycle's own, half its samples) lies below it. One channel, a coherent span
// (a whole number of the tone's cycles), a Kaiser window of beta 20 (side lobes some 190 dB
// down), a real FFT (FFTW). Any thread; FFTW's planner is kept to one at a time.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace tone_spectrum {

struct Stray {
  double below_db;  // under the fundamental, in dB (positive; infinite when there is none)
  double at_hz;     // where it lies
};

struct Figures {
  Stray stray;  // the strongest component that is no harmonic (nor the waveform's mean)
  Stray image;  // the strongest harmonic above cycle / 2 (none below the output's Nyquist: inf)
};

// Frames of the shortest span of at least `min_seconds` at `rate` in which the tone (a cycle of
// `cycle` samples played at `source_rate`) completes a whole number of cycles, so that every
// harmonic falls on an FFT bin: a multiple of cycle x rate / gcd(source_rate, cycle x rate).
std::size_t coherent_frames(std::uint32_t source_rate, std::uint32_t cycle, std::uint32_t rate,
                            double min_seconds);

// The figures of `samples` (one channel at `rate`, any scale) for a tone of `fundamental_hz`
// whose waveform holds `cycle` samples. A component within 8 bins of a harmonic (the window's
// main lobe is 6.4 bins each side) counts as that harmonic.
Figures measure(std::span<const double> samples, double rate, double fundamental_hz,
                std::uint32_t cycle);

// One channel of interleaved stereo: `frames` values from `channel` (0 left, 1 right).
std::vector<double> one_channel(std::span<const std::int16_t> stereo, int channel,
                                std::size_t from_frame, std::size_t frames);

}  // namespace tone_spectrum
