// The replayer's state block: the song state, the four voice records and the loaded module's
// tables. Voices refer to patterns and sequences by byte offsets into these tables, so a read
// that runs past one 64-byte entry continues in the next entry of the same table, and a read
// past the end of a whole table is answered by the helpers below instead of leaving the block.
// Written by the loader on the starting thread, then only by replay_tick on the rendering thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "replayer/module_format.h"

namespace replayer {

// The data is followed by a zero tail so that every region a slot can describe, and the byte after
// it that the mixer's interpolation reads, lies inside the area: a start of up to the capacity plus
// a 65,535-byte repeat start, and a length register of up to 65,535 words left over from any slot.
constexpr std::uint32_t sample_area_bytes = sample_data_capacity + 65'535 + 2 * 65'535 + 2;

struct SampleSlot {
  std::uint32_t offset;         // first byte in sample_area
  std::uint16_t words;          // length in 16-bit words
  std::uint16_t repeat_offset;  // bytes from the slot's first byte
  std::uint16_t repeat_words;
};

struct Voice {
  std::uint32_t pattern;        // byte offset of the pattern in `patterns`
  std::uint32_t row_pos;        // 0..64 in steps of 2; 64 = pattern at its end
  std::int16_t pitch_offset;
  std::uint8_t volume_level;
  std::int8_t note_transpose;
  std::int8_t sound_transpose;
  std::uint8_t channel_no;
  std::uint8_t note;
  std::uint8_t porta_speed;
  std::uint8_t porta_phase;     // 0 or 255
  std::uint8_t vol_speed;
  std::uint8_t vol_countdown;
  std::uint32_t vol_seq;        // byte offset in `vol_seqs` of the envelope's first byte
  std::uint16_t vol_pos;
  std::uint32_t freq_seq;       // byte offset in `freq_seqs` of the sequence being run
  std::uint16_t freq_pos;
  std::uint8_t vol_sustain;
  std::uint8_t freq_sustain;
  std::uint8_t vib_speed;
  std::uint8_t vib_depth;
  std::uint8_t vib_value;       // 0 .. 2 x depth
  std::uint8_t vib_delay;
  std::uint8_t vib_rising;      // 0 or 1
  std::int8_t bend_speed;
  std::uint8_t bend_time;
  std::uint8_t bend_phase;      // 0 or 1
  std::uint8_t freq_value;
  std::int8_t slide_speed;
  std::uint8_t slide_time;
  std::uint8_t slide_phase;     // 0 or 255

  bool operator==(const Voice&) const = default;
};

// A 32-bit flag that one thread sets while another already reads it: stores release, loads
// acquire. A copy takes the value, so a block holding one stays copyable; all zero bytes is 0.
class SharedFlag {
 public:
  SharedFlag() = default;
  SharedFlag(const SharedFlag& other) : value_(other.load()) {}
  SharedFlag& operator=(const SharedFlag& other) {
    store(other.load());
    return *this;
  }
  SharedFlag& operator=(std::uint32_t value) {
    store(value);
    return *this;
  }
  operator std::uint32_t() const { return load(); }
  std::uint32_t load() const { return value_.load(std::memory_order_acquire); }
  void store(std::uint32_t value) { value_.store(value, std::memory_order_release); }

 private:
  std::atomic<std::uint32_t> value_{0};
};

// A plain block: zeroing it whole is the reset. `playing` is set by the starting thread while the
// refill thread already reads it.
struct ReplayerState {
  std::uint32_t initialised;
  SharedFlag playing;
  // song state
  std::uint8_t tick_countdown;
  std::uint8_t speed;
  std::uint32_t song_pos;
  // module counts
  std::uint32_t seq_count;
  std::uint8_t pattern_count;
  std::uint8_t vol_count;
  std::uint8_t freq_count;
  Voice voices[voice_count];
  // the loaded module
  SampleSlot slots[slot_count];
  std::uint8_t sequences[max_sequence_entries][sequence_entry_bytes];
  std::uint8_t patterns[table_bytes];
  std::uint8_t vol_seqs[table_bytes];
  std::uint8_t freq_seqs[table_bytes];
  std::int8_t sample_area[sample_area_bytes];
};

// A pattern byte. Only portamento on the last row of pattern 255 reads past the table; it finds 0,
// which switches nothing on.
inline std::uint8_t pattern_byte(const ReplayerState& s, std::uint32_t at) {
  return at < table_bytes ? s.patterns[at] : 0;
}
// Sequence bytes past the end of their table read as the end command.
inline std::uint8_t vol_byte(const ReplayerState& s, std::uint32_t at) {
  return at < table_bytes ? s.vol_seqs[at] : cmd_end;
}
inline std::uint8_t freq_byte(const ReplayerState& s, std::uint32_t at) {
  return at < table_bytes ? s.freq_seqs[at] : cmd_end;
}

}  // namespace replayer
