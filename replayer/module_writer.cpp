// Lays a ModuleSpec out as a big-endian module image with a consistent header.
#include "replayer/module_writer.h"

#include <algorithm>

namespace replayer {

namespace {
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 24);
  out[at + 1] = static_cast<std::uint8_t>(v >> 16);
  out[at + 2] = static_cast<std::uint8_t>(v >> 8);
  out[at + 3] = static_cast<std::uint8_t>(v);
}
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 8);
  out[at + 1] = static_cast<std::uint8_t>(v);
}
void append_blocks(std::vector<std::uint8_t>& out, const std::vector<Block64>& blocks) {
  for (const Block64& b : blocks) out.insert(out.end(), b.begin(), b.end());
}
void append_data(std::vector<std::uint8_t>& out, const std::vector<std::int8_t>& data,
                 std::uint32_t bytes) {
  for (std::uint32_t i = 0; i < bytes; ++i)
    out.push_back(i < data.size() ? static_cast<std::uint8_t>(data[i]) : 0);
}
}  // namespace

std::uint32_t sample_bytes(std::uint16_t words) {
  return static_cast<std::int16_t>(words) > 1 ? 2u * words + 2u : 0u;
}

std::uint32_t waveform_bytes(std::uint8_t length_byte) {
  std::uint32_t words = std::min<std::uint32_t>(length_byte, 128);
  return words > 1 ? 2u * words : 0u;
}

std::vector<std::uint8_t> write_module(const ModuleSpec& spec) {
  std::vector<std::uint8_t> out(180, 0);
  out[0] = 'F';
  out[1] = 'C';
  out[2] = '1';
  out[3] = '4';
  for (const SequenceEntry& e : spec.sequences) out.insert(out.end(), e.begin(), e.end());
  const std::uint32_t seq_length = static_cast<std::uint32_t>(spec.sequences.size() * 13);

  const auto pattern_offset = static_cast<std::uint32_t>(out.size());
  append_blocks(out, spec.patterns);
  const auto freq_offset = static_cast<std::uint32_t>(out.size());
  append_blocks(out, spec.freq_seqs);
  const auto vol_offset = static_cast<std::uint32_t>(out.size());
  append_blocks(out, spec.vol_seqs);

  const auto sample_offset = static_cast<std::uint32_t>(out.size());
  for (const SampleSpec& s : spec.samples) append_data(out, s.data, sample_bytes(s.words));
  const auto wave_offset = static_cast<std::uint32_t>(out.size());
  for (const WaveformSpec& w : spec.waveforms)
    append_data(out, w.data, waveform_bytes(w.length_byte));

  put32(out, 4, seq_length);
  put32(out, 8, pattern_offset);
  put32(out, 12, static_cast<std::uint32_t>(spec.patterns.size() * 64));
  put32(out, 16, freq_offset);
  put32(out, 20, static_cast<std::uint32_t>(spec.freq_seqs.size() * 64));
  put32(out, 24, vol_offset);
  put32(out, 28, static_cast<std::uint32_t>(spec.vol_seqs.size() * 64));
  put32(out, 32, sample_offset);
  put32(out, 36, wave_offset);
  for (int k = 0; k < 10; ++k) {
    const SampleSpec& s = spec.samples[k];
    put16(out, 40 + 6 * k, s.words);
    put16(out, 42 + 6 * k, s.repeat_start);
    put16(out, 44 + 6 * k, s.repeat_words);
  }
  for (int w = 0; w < 80; ++w) out[100 + w] = spec.waveforms[w].length_byte;
  return out;
}

Block64 block(std::initializer_list<int> bytes) {
  Block64 b{};
  std::size_t i = 0;
  for (int v : bytes) {
    if (i == b.size()) break;
    b[i++] = static_cast<std::uint8_t>(v);
  }
  return b;
}

SequenceEntry sequence_entry(std::array<std::uint8_t, 4> patterns, std::uint8_t speed,
                             std::array<std::int8_t, 4> note_transpose,
                             std::array<std::int8_t, 4> sound_transpose) {
  SequenceEntry e{};
  for (int v = 0; v < 4; ++v) {
    e[3 * v] = patterns[v];
    e[3 * v + 1] = static_cast<std::uint8_t>(note_transpose[v]);
    e[3 * v + 2] = static_cast<std::uint8_t>(sound_transpose[v]);
  }
  e[12] = speed;
  return e;
}

}  // namespace replayer
