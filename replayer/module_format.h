// The FC14 module format in one place: where each header field lies, the sizes of entries and
// tables, the capacities of the replayer's tables, the pattern-row and sequence bytes, the command
// bytes of frequency and volume sequences, the starting-speed rule, the bytes a sample or waveform
// occupies, big-endian readers and writers, and the blocks a module is built of.
// Plain constants and pure functions; any thread.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace replayer {

// ---- Header: numbers are unsigned big-endian ----
constexpr std::array<std::uint8_t, 4> module_magic = {'F', 'C', '1', '4'};
constexpr std::size_t seq_length_at = 4;        // bytes of sequence entries
constexpr std::size_t pattern_offset_at = 8;
constexpr std::size_t pattern_length_at = 12;
constexpr std::size_t freq_offset_at = 16;
constexpr std::size_t freq_length_at = 20;
constexpr std::size_t vol_offset_at = 24;
constexpr std::size_t vol_length_at = 28;
constexpr std::size_t sample_offset_at = 32;
constexpr std::size_t wave_offset_at = 36;      // written for other readers; the loader ignores it
constexpr std::size_t sample_headers_at = 40;   // 10 headers: words, repeat start, repeat words
constexpr std::size_t sample_header_bytes = 6;
constexpr std::size_t waveform_lengths_at = 100;  // one length byte (in words) per waveform
constexpr std::size_t header_bytes = 180;       // the sequence entries follow at once

// ---- Counts and capacities ----
constexpr int voice_count = 4;
constexpr int sample_count = 10;
constexpr int waveform_count = 80;
constexpr int slot_count = sample_count + waveform_count;  // samples first, then waveforms

constexpr std::uint32_t entry_bytes = 64;  // a pattern, volume or frequency sequence
constexpr std::uint32_t table_entries = 256;
constexpr std::uint32_t table_bytes = table_entries * entry_bytes;  // 16,384
// A count is the table's length / 64 taken modulo 256, so entry 255 is never loaded: it holds the
// silent instrument.
constexpr std::uint32_t silent_entry = (table_entries - 1) * entry_bytes;
constexpr std::uint32_t max_sequence_entries = 256;
// Most sample and waveform data a module may bring.
constexpr std::uint32_t sample_data_capacity = 81'920;
// A sample length is tested as signed 16-bit: from 32,768 words on it reserves no bytes.
constexpr std::uint16_t max_sample_words = 32'767;
constexpr std::uint32_t max_waveform_words = 128;  // a length byte above counts as 128

// ---- Sequence entries: 3 bytes per voice, then the speed ----
constexpr std::uint32_t sequence_entry_bytes = 13;
constexpr std::uint32_t sequence_voice_bytes = 3;  // pattern, note transpose, sound transpose
constexpr std::uint32_t entry_speed_at = 12;       // 0 keeps the speed the song has
constexpr std::uint8_t default_speed = 3;

// Ticks per row when the song starts: the first entry's speed byte, where that is not 0.
constexpr std::uint8_t starting_speed(std::uint8_t first_entry_speed) {
  return first_entry_speed != 0 ? first_entry_speed : default_speed;
}

// ---- Patterns: 32 rows of a note byte and an info byte ----
constexpr std::uint32_t rows_per_pattern = 32;
constexpr std::uint32_t row_bytes = 2;
constexpr std::uint32_t pattern_end_offset = rows_per_pattern * row_bytes;  // row_pos at the end
constexpr std::uint8_t note_pattern_end = 0x49;  // as a whole note byte where a row begins
constexpr std::uint8_t note_mask = 0x7F;         // bit 7 alone starts no note
constexpr std::uint8_t info_instrument = 0x3F;   // volume-sequence number
constexpr std::uint8_t info_porta_on = 0x80;     // with the next row's info byte as the value
constexpr std::uint8_t info_porta_off = 0x40;    // on a row without a note

// What one row of a pattern tells the sequencer, read from the pattern's 64 bytes (and, for a
// portamento's value on the last row, the first info byte of the pattern after it in the table,
// `next_info`, as the sequencer reads it).
struct RowMeaning {
  bool ends = false;             // the pattern ends here: this row and the rest are not played
  std::uint8_t note = 0;         // 1-127 starts a note (before the entry's note transpose); 0 none
  std::uint8_t instrument = 0;   // volume sequence (before the entry's sound transpose)
  bool porta_on = false;         // portamento starts, at speed `porta_value`
  bool porta_off = false;        // portamento stops (a row without a note)
  std::uint8_t porta_value = 0;
};
inline RowMeaning read_row(std::span<const std::uint8_t, entry_bytes> pattern, std::uint32_t row,
                           std::uint8_t next_info) {
  RowMeaning m;
  const std::uint8_t n = pattern[row_bytes * row];
  const std::uint8_t info = pattern[row_bytes * row + 1];
  if (n == note_pattern_end) {
    m.ends = true;
    return m;
  }
  m.note = n & note_mask;
  m.instrument = m.note != 0 ? info & info_instrument : 0;
  m.porta_on = (info & info_porta_on) != 0;
  m.porta_off = n == 0 && !m.porta_on && (info & info_porta_off) != 0;
  if (m.porta_on)
    m.porta_value = row + 1 < rows_per_pattern ? pattern[row_bytes * (row + 1) + 1] : next_info;
  return m;
}

// ---- Volume sequences: a 5-byte head, then the envelope ----
constexpr std::uint32_t vol_speed_at = 0;      // ticks per envelope step
constexpr std::uint32_t vol_freq_seq_at = 1;   // frequency sequence of the instrument
constexpr std::uint32_t vol_vibrato_at = 2;    // vibrato speed, depth, delay
constexpr std::uint32_t envelope_start = 5;

// ---- Frequency-sequence and envelope command bytes ----
constexpr std::uint8_t cmd_loop = 0xE0;
constexpr std::uint8_t cmd_end = 0xE1;
constexpr std::uint8_t cmd_start_slot = 0xE2;
constexpr std::uint8_t cmd_vibrato = 0xE3;
constexpr std::uint8_t cmd_change_slot = 0xE4;
constexpr std::uint8_t cmd_next_sequence = 0xE7;
constexpr std::uint8_t cmd_hold = 0xE8;
constexpr std::uint8_t cmd_off = 0xE9;
constexpr std::uint8_t cmd_bend = 0xEA;  // pitch bend, or volume slide in an envelope
constexpr std::uint8_t slot_mask = 63;   // 0xE2 and 0xE4 reach slots 0 to 63 only
constexpr std::uint8_t loop_mask = 63;   // 0xE0's target

// ---- Sample data: samples 0-9, then waveforms 0-79, each directly after the one before ----
constexpr std::uint32_t sample_bytes(std::uint16_t words) {
  return static_cast<std::int16_t>(words) > 1 ? 2u * words + 2u : 0u;
}
constexpr std::uint16_t waveform_words(std::uint8_t length_byte) {
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(length_byte, max_waveform_words));
}
constexpr std::uint32_t waveform_bytes(std::uint8_t length_byte) {
  const std::uint32_t words = waveform_words(length_byte);
  return words > 1 ? 2u * words : 0u;
}

// ---- Big-endian numbers; the caller has checked that the bytes lie inside ----
inline std::uint16_t be16(std::span<const std::uint8_t> m, std::size_t at) {
  return static_cast<std::uint16_t>((m[at] << 8) | m[at + 1]);
}
inline std::uint32_t be32(std::span<const std::uint8_t> m, std::size_t at) {
  return (std::uint32_t{m[at]} << 24) | (std::uint32_t{m[at + 1]} << 16) |
         (std::uint32_t{m[at + 2]} << 8) | m[at + 3];
}
inline void put_be16(std::span<std::uint8_t> m, std::size_t at, std::uint16_t v) {
  m[at] = static_cast<std::uint8_t>(v >> 8);
  m[at + 1] = static_cast<std::uint8_t>(v);
}
inline void put_be32(std::span<std::uint8_t> m, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) m[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// ---- Building blocks of a module ----
using SequenceEntry = std::array<std::uint8_t, sequence_entry_bytes>;
using Block64 = std::array<std::uint8_t, entry_bytes>;  // a pattern or a sequence

struct PatternRow {
  std::uint8_t note = 0;  // 1-127 starts a note; 0 none
  std::uint8_t info = 0;  // instrument and portamento bits
};

inline void set_row(Block64& pattern, std::uint32_t row, PatternRow r) {
  pattern[row_bytes * row] = r.note;
  pattern[row_bytes * row + 1] = r.info;
}

}  // namespace replayer
