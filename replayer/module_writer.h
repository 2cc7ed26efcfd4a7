// Builds module images from plain data: the song compiler writes its output with it and the tests
// make their fixtures with it. The image is laid out header, sequence entries, patterns,
// frequency sequences, volume sequences, then the sample and waveform data.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace replayer {

using SequenceEntry = std::array<std::uint8_t, 13>;  // 3 bytes per voice, then the speed
using Block64 = std::array<std::uint8_t, 64>;        // a pattern or a sequence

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
  std::array<SampleSpec, 10> samples;
  std::array<WaveformSpec, 80> waveforms;
};

// Bytes that a sample of `words` words occupies in the sample data (2 * words + 2 when its length
// taken as signed 16-bit is above 1, else none); likewise for a waveform's length byte.
std::uint32_t sample_bytes(std::uint16_t words);
std::uint32_t waveform_bytes(std::uint8_t length_byte);

std::vector<std::uint8_t> write_module(const ModuleSpec& spec);

// Small helpers for writing fixtures by hand.
// A 64-byte block whose first bytes are given (at most 64), the rest zero.
Block64 block(std::initializer_list<int> bytes);
SequenceEntry sequence_entry(std::array<std::uint8_t, 4> patterns, std::uint8_t speed = 0,
                             std::array<std::int8_t, 4> note_transpose = {},
                             std::array<std::int8_t, 4> sound_transpose = {});

}  // namespace replayer
