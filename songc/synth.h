// Makes the signed 8-bit data of samples and waveforms from short shape descriptions (pulse with a
// duty cycle, saw, triangle, sine, noise, drum shapes, a detuned looping saw pad) or raw values.
// Only exact IEEE arithmetic is used (no library sine or exponent), so the bytes come out the same
// on every machine and the committed song can be checked against a fresh build.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "songc/words.h"

namespace songc {

struct SynthResult {
  std::vector<std::int8_t> data;   // the sound's bytes (a sample's may carry its 2 extra bytes)
  std::uint16_t words = 0;         // length in 16-bit words
  std::uint16_t repeat_start = 0;  // bytes; samples only
  std::uint16_t repeat_words = 1;  // 1 = one-shot; samples only
  std::string error;               // empty on success
};

// `raw` holds the values written in the declaration's body, for the "data" shape.
SynthResult synth_waveform(const std::string& shape, const Options& options,
                           const std::vector<long>& raw);
SynthResult synth_sample(const std::string& shape, const Options& options,
                         const std::vector<long>& raw);

}  // namespace songc
