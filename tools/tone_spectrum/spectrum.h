// Measuring a held tone: how far the strongest component that is not one of the waveform's own
// harmonics lies below its fundamental. One channel of 16-bit PCM, a Kaiser window (beta 14) over
// the span measured, a real FFT (FFTW); the caller's thread.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace tone_spectrum {

struct Stray {
  double below_db;  // the strongest stray component under the fundamental, in dB (positive)
  double at_hz;     // where it lies
};

// Over `samples` (one channel at `rate`), the strongest component that lies neither within
// `guard_hz` of a harmonic 1..`harmonics` of `fundamental_hz`, nor below half the fundamental
// (the waveform's own mean and the window's skirt around it).
Stray strongest_stray(std::span<const std::int16_t> samples, double rate, double fundamental_hz,
                      int harmonics, double guard_hz);

// One channel of interleaved stereo: every second value from `channel` (0 left, 1 right).
std::vector<std::int16_t> one_channel(std::span<const std::int16_t> stereo, int channel,
                                      std::size_t from_frame, std::size_t frames);

}  // namespace tone_spectrum
