// The anchors (see anchors.h): the source is the cycle's bytes over 128, so in -1..1; the
// output is scaled back to our level, a byte times 98 x 255 / 256 (the exact mixer's full gain).
#include "tools/tone_spectrum/anchors.h"

#include <algorithm>
#include <cmath>

#if defined(TONE_SPECTRUM_SAMPLERATE)
#include <samplerate.h>
#endif
#if defined(TONE_SPECTRUM_SOXR)
#include <soxr.h>
#endif

namespace tone_spectrum {

namespace {

// Comes to 12495, so a source byte of 64, which is 0.5 after the division by 128, ends up at
// 6247.5.
constexpr double level = 128.0 * 98 * 255 / 256;  // full scale in output units
// The converters' filters look ahead of the current position; without extra input they could run
// dry before the last output frames.
constexpr std::size_t margin = 4'096;              // source samples past the span's end

// The source samples that cover `frames` output frames at `rate`.
std::vector<std::int8_t> source(const Tone& tone, std::uint32_t rate, std::size_t frames) {
  const auto cycle = one_cycle(tone.wave, tone.cycle);
  // Output frames are turned into source samples by the ratio of the rates: 48000 frames at 48000
  // Hz from an 8000 Hz source take 8000 samples, plus the margin. The product is formed in double,
  // and the fraction is cut off.
  const auto n = static_cast<std::size_t>(static_cast<double>(frames) * source_rate(tone.note) /
                                          rate) + margin;
  std::vector<std::int8_t> s(n);
  // The cycle is repeated end to end, so it must hold at least one byte for the modulo.
  for (std::size_t i = 0; i < n; ++i) s[i] = cycle[i % cycle.size()];
  return s;
}

}  // namespace

std::string_view anchor_name(Anchor anchor) {
  return anchor == Anchor::libsamplerate ? "libsamplerate best" : "soxr VHQ";
}

// Fixed at compile time by the same macros that guard the branches of anchor_render, which returns
// nothing for an anchor that is not built in.
bool anchor_built(Anchor anchor) {
#if defined(TONE_SPECTRUM_SAMPLERATE)
  if (anchor == Anchor::libsamplerate) return true;
#endif
#if defined(TONE_SPECTRUM_SOXR)
  if (anchor == Anchor::soxr) return true;
#endif
  return false;
}

std::optional<std::vector<double>> anchor_render(Anchor anchor, const Tone& tone,
                                                 std::uint32_t rate, std::size_t frames) {
  [[maybe_unused]] const auto bytes = source(tone, rate, frames);
  // Output rate over input rate, the direction libsamplerate expects in src_ratio. This and its
  // neighbours go unused when neither library is built in.
  [[maybe_unused]] const double ratio = static_cast<double>(rate) / source_rate(tone.note);
  [[maybe_unused]] std::vector<double> out(frames);
  if (anchor == Anchor::libsamplerate) {
#if defined(TONE_SPECTRUM_SAMPLERATE)
    std::vector<float> in(bytes.size()), got(frames);
    std::transform(bytes.begin(), bytes.end(), in.begin(), [](std::int8_t b) { return b / 128.0f; });
    SRC_DATA data{};
    data.data_in = in.data();
    data.input_frames = static_cast<long>(in.size());
    data.data_out = got.data();
    data.output_frames = static_cast<long>(got.size());
    data.src_ratio = ratio;
    // A short result counts as a failure too, as the rest of the buffer would otherwise pass for
    // silence.
    if (src_simple(&data, SRC_SINC_BEST_QUALITY, 1) != 0 ||
        data.output_frames_gen != static_cast<long>(frames))
      return std::nullopt;
    std::transform(got.begin(), got.end(), out.begin(), [](float v) { return v * level; });
    return out;
#endif
  } else {
#if defined(TONE_SPECTRUM_SOXR)
    std::vector<double> in(bytes.size());
    std::transform(bytes.begin(), bytes.end(), in.begin(), [](std::int8_t b) { return b / 128.0; });
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    std::size_t done = 0;
    // soxr takes the two rates instead of a ratio and returns a null error on success. Output
    // stops at the room for `frames`, so the surplus input from the margin does no harm.
    if (soxr_oneshot(source_rate(tone.note), rate, 1, in.data(), in.size(), nullptr, out.data(),
                     frames, &done, &io, &quality, nullptr) != nullptr ||
        done != frames)
      return std::nullopt;
    for (double& v : out) v *= level;
    return out;
#endif
  }
  return std::nullopt;
}

std::vector<double> rounded_to_16_bits(const std::vector<double>& samples) {
  std::vector<double> out(samples.size());
  // Halves round away from zero, 2.5 to 3 and -2.5 to -3. Clamping comes after rounding, so
  // 32767.6 becomes 32768 and then 32767; the values stay doubles.
  std::transform(samples.begin(), samples.end(), out.begin(),
                 [](double v) { return std::clamp(std::round(v), -32'768.0, 32'767.0); });
  return out;
}

}  // namespace tone_spectrum
