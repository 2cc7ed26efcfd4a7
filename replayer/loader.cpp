// Checking a module image and copying it into the replayer's tables. All header numbers are
// unsigned big-endian; every range is tested in 64-bit arithmetic before a byte is read.
#include "replayer/loader.h"

#include <algorithm>
#include <cstring>

namespace replayer {

namespace {

constexpr std::uint32_t sample_header_at = 40;    // 10 headers of 6 bytes
constexpr std::uint32_t waveform_lengths_at = 100;  // 80 length bytes
constexpr std::uint32_t max_waveform_words = 128;

std::uint32_t be32(std::span<const std::uint8_t> m, std::size_t at) {
  return (std::uint32_t{m[at]} << 24) | (std::uint32_t{m[at + 1]} << 16) |
         (std::uint32_t{m[at + 2]} << 8) | m[at + 3];
}
std::uint16_t be16(std::span<const std::uint8_t> m, std::size_t at) {
  return static_cast<std::uint16_t>((m[at] << 8) | m[at + 1]);
}

struct Header {
  std::uint32_t seq_length, pattern_offset, pattern_length, freq_offset, freq_length;
  std::uint32_t vol_offset, vol_length, sample_offset;
};

Header read_header(std::span<const std::uint8_t> m) {
  return {be32(m, 4),  be32(m, 8),  be32(m, 12), be32(m, 16),
          be32(m, 20), be32(m, 24), be32(m, 28), be32(m, 32)};
}

bool inside(std::span<const std::uint8_t> m, std::uint64_t offset, std::uint64_t length) {
  return offset + length <= m.size();
}

// Fills the 90 slots (when given) and returns the final running offset: the bytes of sample and
// waveform data. A sample reserves 2 x length + 2 bytes when its length, taken as signed, is
// above 1; a waveform 2 x length (at most 128 words) when its length is above 1.
std::uint32_t lay_out_slots(std::span<const std::uint8_t> m, SampleSlot* slots) {
  std::uint32_t r = 0;
  for (int k = 0; k < sample_count; ++k) {
    const std::uint32_t at = sample_header_at + 6 * k;
    const std::uint16_t words = be16(m, at);
    if (slots != nullptr) slots[k] = {r, words, be16(m, at + 2), be16(m, at + 4)};
    if (static_cast<std::int16_t>(words) > 1) r += 2u * words + 2u;
  }
  for (int w = 0; w < waveform_count; ++w) {
    const std::uint32_t words = std::min<std::uint32_t>(m[waveform_lengths_at + w],
                                                        max_waveform_words);
    const auto w16 = static_cast<std::uint16_t>(words);
    if (slots != nullptr) slots[sample_count + w] = {r, w16, 0, w16};
    if (words > 1) r += 2u * words;
  }
  return r;
}

}  // namespace

const char* load_error_text(LoadError error) {
  switch (error) {
    case LoadError::none: return "no error";
    case LoadError::header_truncated: return "header: the module is shorter than its 180-byte header";
    case LoadError::no_sequences: return "seq_length: no sequence entry";
    case LoadError::too_many_sequences: return "seq_length: more than 256 sequence entries";
    case LoadError::sequences_outside: return "seq_length: the sequence entries run past the end of the module";
    case LoadError::patterns_outside: return "pattern_offset/pattern_length: the patterns lie past the end of the module";
    case LoadError::freq_seqs_outside: return "freq_offset/freq_length: the frequency sequences lie past the end of the module";
    case LoadError::vol_seqs_outside: return "vol_offset/vol_length: the volume sequences lie past the end of the module";
    case LoadError::sample_data_too_big: return "sample headers/waveform lengths: more than 81,920 bytes of sample data";
    case LoadError::sample_data_outside: return "sample_offset: the sample data runs past the end of the module";
  }
  return "unknown error";
}

LoadError check_module(std::span<const std::uint8_t> m) {
  if (m.size() < header_bytes) return LoadError::header_truncated;
  const Header h = read_header(m);
  const std::uint32_t entries = h.seq_length / sequence_entry_bytes;
  if (entries == 0) return LoadError::no_sequences;
  if (entries > max_sequence_entries) return LoadError::too_many_sequences;
  if (!inside(m, header_bytes, h.seq_length)) return LoadError::sequences_outside;
  if (!inside(m, h.pattern_offset, h.pattern_length)) return LoadError::patterns_outside;
  if (!inside(m, h.freq_offset, h.freq_length)) return LoadError::freq_seqs_outside;
  if (!inside(m, h.vol_offset, h.vol_length)) return LoadError::vol_seqs_outside;
  const std::uint32_t data = lay_out_slots(m, nullptr);
  if (data > sample_data_capacity) return LoadError::sample_data_too_big;
  if (!inside(m, h.sample_offset, data)) return LoadError::sample_data_outside;
  return LoadError::none;
}

LoadError player_load(ReplayerState& s, std::span<const std::uint8_t> m) {
  if (const LoadError e = check_module(m); e != LoadError::none) return e;
  const Header h = read_header(m);

  // Counts: each table holds 256 entries and a count is taken modulo 256.
  s.pattern_count = static_cast<std::uint8_t>(h.pattern_length / entry_bytes);
  s.freq_count = static_cast<std::uint8_t>(h.freq_length / entry_bytes);
  s.vol_count = static_cast<std::uint8_t>(h.vol_length / entry_bytes);
  s.seq_count = h.seq_length / sequence_entry_bytes;

  // Entry 255 of each sequence table is the silent instrument; no count reaches it.
  s.vol_seqs[silent_entry] = cmd_end;
  s.freq_seqs[silent_entry] = cmd_end;

  std::memcpy(s.sequences, m.data() + header_bytes, s.seq_count * sequence_entry_bytes);
  std::memcpy(s.patterns, m.data() + h.pattern_offset, s.pattern_count * entry_bytes);
  std::memcpy(s.freq_seqs, m.data() + h.freq_offset, s.freq_count * entry_bytes);
  std::memcpy(s.vol_seqs, m.data() + h.vol_offset, s.vol_count * entry_bytes);

  const std::uint32_t data = lay_out_slots(m, s.slots);
  std::memcpy(s.sample_area, m.data() + h.sample_offset, data);

  // The first tick is a row step that wraps song_pos round to entry 0.
  s.tick_countdown = 1;
  s.speed = s.sequences[0][12] != 0 ? s.sequences[0][12] : 3;
  s.song_pos = s.seq_count;

  for (int v = 0; v < voice_count; ++v) {
    Voice& voice = s.voices[v];
    voice.channel_no = static_cast<std::uint8_t>(v);
    voice.vol_speed = 1;
    voice.vol_countdown = 1;
    voice.vol_seq = silent_entry;
    voice.freq_seq = silent_entry;
    voice.row_pos = pattern_end_offset;
  }
  return LoadError::none;
}

}  // namespace replayer
