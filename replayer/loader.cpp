// Checking a module image and copying it into the replayer's tables. Every range is tested in
// 64-bit arithmetic before a byte is read; the layout itself is module_format.h's.
#include "replayer/loader.h"

#include <algorithm>
#include <cstring>

namespace replayer {

namespace {

// Fields in the order read_header lists them: it fills this struct by position, so a field moved
// here must move there too.
struct Header {
  std::uint32_t seq_length, pattern_offset, pattern_length, freq_offset, freq_length;
  std::uint32_t vol_offset, vol_length, sample_offset;
};

// Needs at least 36 bytes, which check_module ensures by testing for the whole header first. The
// values come back unchecked.
Header read_header(std::span<const std::uint8_t> m) {
  return {be32(m, seq_length_at),  be32(m, pattern_offset_at), be32(m, pattern_length_at),
          be32(m, freq_offset_at), be32(m, freq_length_at),    be32(m, vol_offset_at),
          be32(m, vol_length_at),  be32(m, sample_offset_at)};
}

// The 64-bit parameters widen the 32-bit header fields before the sum: 0xFFFFFFFF + 2 stays
// 0x100000001 and is refused, where 32 bits would wrap to 1. A zero length passes with an offset
// up to the image's size.
bool inside(std::span<const std::uint8_t> m, std::uint64_t offset, std::uint64_t length) {
  return offset + length <= m.size();
}

// Fills the 90 slots (when given) and returns the final running offset: the bytes of sample and
// waveform data.
std::uint32_t lay_out_slots(std::span<const std::uint8_t> m, SampleSlot* slots) {
  // Cannot overflow: ten samples of at most 65,536 bytes and 80 waveforms of at most 256 come to
  // 675,840, so the total can be compared with the capacity afterwards.
  std::uint32_t r = 0;
  for (int k = 0; k < sample_count; ++k) {
    const std::size_t at = sample_headers_at + sample_header_bytes * k;
    const std::uint16_t words = be16(m, at);
    // The slot keeps its word count even where no bytes are reserved: a sample of 1 word shares
    // its offset with the next slot, while one of 100 words moves the next slot on by 202 bytes.
    if (slots != nullptr) slots[k] = {r, words, be16(m, at + 2), be16(m, at + 4)};
    r += sample_bytes(words);
  }
  for (int w = 0; w < waveform_count; ++w) {
    const std::uint8_t length_byte = m[waveform_lengths_at + w];
    const std::uint16_t words = waveform_words(length_byte);
    // A waveform repeats whole, from its first byte. A length byte of 200 is stored as 128 words
    // and takes 256 bytes.
    if (slots != nullptr) slots[sample_count + w] = {r, words, 0, words};
    r += waveform_bytes(length_byte);
  }
  return r;
}

}  // namespace

const char* load_error_text(LoadError error) {
  switch (error) {
    case LoadError::none: return "no error";
    case LoadError::not_fc14: return "not an FC14 module (it does not begin with \"FC14\")";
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

// The order matters: each test makes the reads of the next ones possible. An image of just "FC14"
// passes the magic and fails as header_truncated.
LoadError check_module(std::span<const std::uint8_t> m) {
  if (m.size() < module_magic.size() ||
      !std::equal(module_magic.begin(), module_magic.end(), m.begin()))
    return LoadError::not_fc14;
  if (m.size() < header_bytes) return LoadError::header_truncated;
  const Header h = read_header(m);
  // Whole entries only: a length of 12 gives 0, and 3,340 gives 256 with 12 bytes left over. The
  // leftover bytes must still lie inside the image, though they are never copied.
  const std::uint32_t entries = h.seq_length / sequence_entry_bytes;
  if (entries == 0) return LoadError::no_sequences;
  if (entries > max_sequence_entries) return LoadError::too_many_sequences;
  if (!inside(m, header_bytes, h.seq_length)) return LoadError::sequences_outside;
  if (!inside(m, h.pattern_offset, h.pattern_length)) return LoadError::patterns_outside;
  if (!inside(m, h.freq_offset, h.freq_length)) return LoadError::freq_seqs_outside;
  if (!inside(m, h.vol_offset, h.vol_length)) return LoadError::vol_seqs_outside;
  // Without slots this only adds up the sizes, so the state is not needed to check an image.
  const std::uint32_t data = lay_out_slots(m, nullptr);
  if (data > sample_data_capacity) return LoadError::sample_data_too_big;
  if (!inside(m, h.sample_offset, data)) return LoadError::sample_data_outside;
  return LoadError::none;
}

LoadError player_load(ReplayerState& s, std::span<const std::uint8_t> m) {
  if (const LoadError e = check_module(m); e != LoadError::none) return e;
  load_checked(s, m);
  return LoadError::none;
}

void load_checked(ReplayerState& s, std::span<const std::uint8_t> m) {
  const Header h = read_header(m);

  // Counts: each table holds 256 entries and a count is taken modulo 256.
  s.pattern_count = static_cast<std::uint8_t>(h.pattern_length / entry_bytes);
  // 16,384 bytes are 256 entries and count as 0, so nothing is copied; 16,448 count as 1. The
  // copies below therefore take at most 255 entries and never more than the length checked.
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
  // Read from the copied table, so the sequences must be in place first.
  s.speed = starting_speed(s.sequences[0][entry_speed_at]);
  s.song_pos = s.seq_count;

  for (int v = 0; v < voice_count; ++v) {
    Voice& voice = s.voices[v];
    voice.channel_no = static_cast<std::uint8_t>(v);
    voice.vol_speed = 1;
    // The envelope lowers this before testing it for zero, so 1 makes it read its sequence on the
    // first tick.
    voice.vol_countdown = 1;
    voice.vol_seq = silent_entry;
    voice.freq_seq = silent_entry;
    voice.row_pos = pattern_end_offset;
  }
}

// The stored words are already limited to 128, so they fit the length byte and give the same size
// again. A last waveform of 0 or 1 word adds nothing to its offset.
std::uint32_t sample_data_bytes(const ReplayerState& s) {
  const SampleSlot& last = s.slots[slot_count - 1];  // a waveform: at most 128 words
  return last.offset + waveform_bytes(static_cast<std::uint8_t>(last.words));
}

}  // namespace replayer
