// Lays a ModuleSpec out as a big-endian module image with a consistent header.
#include "replayer/module_writer.h"

#include <algorithm>

namespace replayer {

namespace {
void append_blocks(std::vector<std::uint8_t>& out, const std::vector<Block64>& blocks) {
  for (const Block64& b : blocks) out.insert(out.end(), b.begin(), b.end());
}
// Appends exactly `bytes` bytes whatever the size of `data`, so the space taken follows the length
// in the header: with `bytes` at 4, three values get one zero after them and six lose their last
// two.
void append_data(std::vector<std::uint8_t>& out, const std::vector<std::int8_t>& data,
                 std::uint32_t bytes) {
  for (std::uint32_t i = 0; i < bytes; ++i)
    out.push_back(i < data.size() ? static_cast<std::uint8_t>(data[i]) : 0);
}
std::uint32_t size32(std::size_t bytes) { return static_cast<std::uint32_t>(bytes); }
}  // namespace

std::vector<std::uint8_t> write_module(const ModuleSpec& spec) {
  // The header's room is taken first, so each offset read from out.size() below already counts
  // from the start of the image. Header bytes that no later step fills stay 0.
  std::vector<std::uint8_t> out(header_bytes, 0);
  std::copy(module_magic.begin(), module_magic.end(), out.begin());
  for (const SequenceEntry& e : spec.sequences) out.insert(out.end(), e.begin(), e.end());

  const std::uint32_t pattern_offset = size32(out.size());
  append_blocks(out, spec.patterns);
  const std::uint32_t freq_offset = size32(out.size());
  append_blocks(out, spec.freq_seqs);
  const std::uint32_t vol_offset = size32(out.size());
  append_blocks(out, spec.vol_seqs);

  // Only the start of the sample area is recorded, so a reader finds a sample by adding up the
  // sizes of those before it. The data must keep the order of the sample headers.
  const std::uint32_t sample_offset = size32(out.size());
  for (const SampleSpec& s : spec.samples) append_data(out, s.data, sample_bytes(s.words));
  const std::uint32_t wave_offset = size32(out.size());
  for (const WaveformSpec& w : spec.waveforms)
    append_data(out, w.data, waveform_bytes(w.length_byte));

  // Table lengths go out in bytes, not entries: three 64-byte patterns give 192. An empty table
  // gets length 0 and the same offset as the section after it.
  put_be32(out, seq_length_at, size32(spec.sequences.size() * sequence_entry_bytes));
  put_be32(out, pattern_offset_at, pattern_offset);
  put_be32(out, pattern_length_at, size32(spec.patterns.size() * entry_bytes));
  put_be32(out, freq_offset_at, freq_offset);
  put_be32(out, freq_length_at, size32(spec.freq_seqs.size() * entry_bytes));
  put_be32(out, vol_offset_at, vol_offset);
  put_be32(out, vol_length_at, size32(spec.vol_seqs.size() * entry_bytes));
  put_be32(out, sample_offset_at, sample_offset);
  put_be32(out, wave_offset_at, wave_offset);
  for (int k = 0; k < sample_count; ++k) {
    const SampleSpec& s = spec.samples[k];
    const std::size_t at = sample_headers_at + sample_header_bytes * k;
    put_be16(out, at, s.words);
    put_be16(out, at + 2, s.repeat_start);
    put_be16(out, at + 4, s.repeat_words);
  }
  for (int w = 0; w < waveform_count; ++w)
    out[waveform_lengths_at + w] = spec.waveforms[w].length_byte;
  return out;
}

}  // namespace replayer
