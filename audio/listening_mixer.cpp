// The listening mixer (see listening_mixer.h): each tick started (listening_tick.h: its frames,
// the hook, every channel staged), then mixed a chunk at a time with its interpolation. Rendering
// thread only, except listening_reset. Integer and fixed-point arithmetic; no allocation, no lock.
// With a capture attached to the mixer, each voice's own share is kept beside the mix
// (voice_capture.h).
#include "audio/listening_mixer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "audio/fixed_point.h"
#include "audio/listening_tick.h"
#include "audio/sinc_reader.h"
#include "audio/sinc_reader_avx2.h"
#include "audio/voice_capture.h"

namespace audio {

namespace {

constexpr int sample_bits = 15;      // a linear sample in units of 2^-15
constexpr int accumulator_bits = 8;  // the accumulator in units of 2^-8 of the output
constexpr std::uint32_t unit_stretch = 1u << 16;

// The exact mixer's (s x g x pan x 256) >> 16 is s x g x pan / 256; the accumulator keeps 8 bits
// more, so it takes s x g x pan. A linear sample (2^-15 units) is cut to 8 fraction bits first,
// so that the product fits 32 bits (a smooth one keeps all its bits: smooth_scaled).
inline std::int32_t scaled(std::int32_t s, std::int32_t gain) {
  constexpr int cut = sample_bits - 8;
  return ((s >> cut) * gain) >> 8;
}

// Straight line between the sample at the position and the next, weighted by the top 15 bits
// of the fraction.
inline std::int32_t linear_at(const std::int16_t* x, std::uint32_t frac) {
  const std::int32_t weight = static_cast<std::int32_t>(frac >> (fraction_bits - sample_bits));
  return x[0] * (1 << sample_bits) + (x[1] - x[0]) * weight;
}

// The kernel stretched by `stretch` (below one) when the source outruns the output: every sample
// within reach, weighted by the curve at its distance (interpolated). Divided by the weights' own
// sum, so that a constant passes unchanged whatever the phase. In units of 2^-22.
std::int32_t stretched_at(const std::int16_t* x, std::uint32_t frac, std::uint32_t reach,
                          std::uint32_t stretch, const SincKernel& k) {
  constexpr int point_shift = fraction_bits - sinc_curve_bits;
  constexpr std::uint64_t curve_end = std::uint64_t{sinc_curve_points} << point_shift;
  const std::uint64_t pace = std::uint64_t{stretch} << 16;  // a sample's distance on the curve
  std::int64_t sum = 0, weights = 0;
  // Behind the position (distances frac, 1 + frac, ...) and ahead of it (1 - frac, 2 - frac, ...).
  const auto side = [&](std::uint64_t dist, const std::int16_t* sample, std::ptrdiff_t towards) {
    for (std::uint32_t i = 0; i < reach && dist < curve_end; ++i, dist += pace) {
      const std::uint64_t point = dist >> point_shift;
      const auto t = static_cast<std::int64_t>((dist >> (point_shift - 16)) & 0xFFFF);
      const std::int64_t a = k.curve[point], b = k.curve[point + 1];
      const std::int64_t w = a + (((b - a) * t) >> 16);
      sum += sample[static_cast<std::ptrdiff_t>(i) * towards] * w;
      weights += w;
    }
  };
  side((std::uint64_t{frac} * stretch) >> 16, x, -1);
  side((((std::uint64_t{1} << fraction_bits) - frac) * stretch) >> 16, x + 1, 1);
  return static_cast<std::int32_t>(sum * (std::int64_t{1} << sinc_weight_bits) / weights);
}

enum class Reader { linear, smooth, stretched };

// A channel's value in the accumulator's units at `gain`.
template <Reader reader>
inline std::int32_t to_accumulator(std::int32_t v, std::int32_t gain) {
  if constexpr (reader == Reader::linear) return scaled(v, gain);
  else return smooth_scaled(v, gain);
}

enum class Sides { left, right, both };  // the fixed pans put every channel on one side

// Where a channel's own values go while it is mixed: none, or voice `voice` of `capture`.
struct CaptureTo {
  VoiceCapture* capture;
  int voice;
};

// With `capture`, each frame's value of the channel at full pan (the gains of both sides add up
// to it whatever the pan) also goes to the capture, in output units.
template <Reader reader, Sides sides, bool capture>
void mix_frames(StagedChannel& s, const SincKernel& k, std::int32_t (*acc)[2], std::uint32_t n,
                CaptureTo to) {
  std::uint64_t cursor = s.cursor;
  const std::uint64_t step = s.step;
  const std::int32_t lg = s.left_gain, rg = s.right_gain;
  for (std::uint32_t i = 0; i < n; ++i, cursor += step) {
    const std::int16_t* x = s.stream + whole_of(cursor);
    const std::uint32_t frac = fraction_of(cursor);
    std::int32_t v;
    if constexpr (reader == Reader::linear) v = linear_at(x, frac);
    else if constexpr (reader == Reader::smooth) v = smooth_at(x, frac, k);
    else v = stretched_at(x, frac, s.reach, s.stretch, k);
    if constexpr (sides != Sides::right) acc[i][0] += to_accumulator<reader>(v, lg);
    if constexpr (sides != Sides::left) acc[i][1] += to_accumulator<reader>(v, rg);
    if constexpr (capture)
      to.capture->at(to.voice, to.capture->next + i) = static_cast<std::int16_t>(std::clamp(
          to_accumulator<reader>(v, lg + rg) >> accumulator_bits, -32'768, 32'767));
  }
  s.cursor = cursor;
}

template <Reader reader, bool capture>
void mix_sides(StagedChannel& s, const SincKernel& k, std::int32_t (*acc)[2], std::uint32_t n,
               CaptureTo to) {
  if (s.right_gain == 0) mix_frames<reader, Sides::left, capture>(s, k, acc, n, to);
  else if (s.left_gain == 0) mix_frames<reader, Sides::right, capture>(s, k, acc, n, to);
  else mix_frames<reader, Sides::both, capture>(s, k, acc, n, to);
}

template <bool capture>
void mix_reader(const ListeningMixer& m, StagedChannel& s, std::int32_t (*acc)[2],
                std::uint32_t n, CaptureTo to) {
  if (m.interpolation == Interpolation::linear) {
    mix_sides<Reader::linear, capture>(s, *m.kernel, acc, n, to);
  } else if (s.stretch == unit_stretch) {
    if constexpr (!capture) {
      if (m.avx2) {  // whole batches of four frames; the rest below
        const std::uint32_t done = mix_smooth_avx2(s.stream, s.cursor, s.step, s.left_gain,
                                                   s.right_gain, *m.kernel, acc, n);
        acc += done;
        n -= done;
      }
    }
    if (n > 0) mix_sides<Reader::smooth, capture>(s, *m.kernel, acc, n, to);
  } else {
    mix_sides<Reader::stretched, capture>(s, *m.kernel, acc, n, to);
  }
}

template <bool capture>
void mix_channel_chunk(const ListeningMixer& m, StagedChannel& s, std::int32_t (*acc)[2],
                       std::uint32_t n, CaptureTo to) {
  n = std::min(n, s.frames);
  if (n == 0) return;
  mix_reader<capture>(m, s, acc, n, to);
  s.frames -= n;
}

// A chunk with the voices' capture: kept out of line, so that the usual chunk is compiled as if
// there were none.
[[gnu::noinline]] void mix_captured_chunk(ListeningMixer& m, VoiceCapture& capture,
                                          std::uint32_t n) {
  capture_open(capture, n);
  for (int v = 0; v < channel_count; ++v)
    mix_channel_chunk<true>(m, m.channels[v], m.accumulator, n, {&capture, v});
  capture_close(capture, n);
}

// Rounded to the nearest and held to 16 bits (a band-limited edge overshoots), little-endian.
void convert(const std::int32_t (*acc)[2], std::uint8_t* out, std::uint32_t n) {
  constexpr std::int32_t half = 1 << (accumulator_bits - 1);
  for (std::uint32_t i = 0; i < n; ++i, out += 4) {
    for (int side = 0; side < 2; ++side) {
      const std::int32_t v = std::clamp((acc[i][side] + half) >> accumulator_bits, -32'768, 32'767);
      const auto u = static_cast<std::uint16_t>(v);
      out[2 * side] = static_cast<std::uint8_t>(u);
      out[2 * side + 1] = static_cast<std::uint8_t>(u >> 8);
    }
  }
}

}  // namespace

bool listening_supports(std::uint32_t rate, Interpolation interpolation) {
  return interpolation != Interpolation::exact && rate >= min_listening_rate &&
         rate <= max_listening_rate;
}

void listening_reset(ListeningMixer& m, std::uint32_t rate, Interpolation interpolation) {
  assert(listening_supports(rate, interpolation));
  m.rate = rate;
  m.interpolation = interpolation;
  m.kernel = &sinc_kernel();
  m.avx2 = sinc_avx2_available();
  m.tick_frames = rate / ticks_per_second;
  m.tick_remainder = rate % ticks_per_second;
  m.remainder_sum = 0;
  m.tick_left = 0;
  for (StagedChannel& s : m.channels) stage_reset(s);
}

void render_listening(ListeningMixer& m, MixerState& mixer, std::span<std::uint8_t> bytes) {
  if (mixer.initialised == 0) return;
  std::uint8_t* out = bytes.data();
  auto frames = static_cast<std::uint32_t>(bytes.size() / 4);
  while (frames > 0) {
    if (m.tick_left == 0) start_tick(m, mixer);
    const std::uint32_t n = std::min({frames, m.tick_left, chunk_frames});
    std::memset(m.accumulator, 0, n * sizeof m.accumulator[0]);
    if (mixer.capture == nullptr) {
      for (StagedChannel& s : m.channels) mix_channel_chunk<false>(m, s, m.accumulator, n, {});
    } else {
      mix_captured_chunk(m, *mixer.capture, n);
    }
    convert(m.accumulator, out, n);
    out += 4 * n;
    frames -= n;
    m.tick_left -= n;
  }
}

}  // namespace audio
