// Builds module images from plain data: the song compiler writes its output with it and the tests
// make their fixtures with it. The image is laid out header, sequence entries, patterns,
// frequency sequences, volume sequences, then the sample and waveform data.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "replayer/module_format.h"

namespace replayer {

struct SampleSpec {
  std::uint16_t words = 0;         // length in 16-bit words, as written in the header
  std::uint16_t repeat_start = 0;  // bytes from the sample's first byte
  std::uint16_t repeat_words = 1;  // 1 = no loop
  std::vector<std::int8_t> data;   // zero-padded or cut to the bytes the length occupies
};

struct WaveformSpec {
  std::uint8_t length_byte = 0;    // length in words as written (above 128 counts as 128)
  std::vector<std::int8_t> data;   // zero-padded or cut to the bytes the length occupies
};

struct ModuleSpec {
  std::vector<SequenceEntry> sequences;
  std::vector<Block64> patterns;
  std::vector<Block64> freq_seqs;
  std::vector<Block64> vol_seqs;
  std::array<SampleSpec, sample_count> samples;
  std::array<WaveformSpec, waveform_count> waveforms;
};

std::vector<std::uint8_t> write_module(const ModuleSpec& spec);

}  // namespace replayer
