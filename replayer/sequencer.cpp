// Row steps and note starts. A pattern row is a note byte (0 = none, 0x49 where a row begins ends
// the pattern, bit 7 alone clears portamento without a note) and an info byte (bits 0-5 the
// instrument, bit 7 portamento with the next row's info byte, bit 6 portamento off).
// Rendering thread only (through the mixer's frame hook).
#include "replayer/sequencer.h"

#include "replayer/modulation.h"

namespace replayer {

namespace {

std::uint8_t sequence_byte(const ReplayerState& s, std::uint32_t entry, std::uint32_t k) {
  return entry < max_sequence_entries ? s.sequences[entry][k] : 0;
}

void advance_song(ReplayerState& s) {
  ++s.song_pos;
  if (s.song_pos >= s.seq_count) s.song_pos = 0;
  if (const std::uint8_t speed = sequence_byte(s, s.song_pos, entry_speed_at); speed != 0) {
    s.speed = speed;
    s.tick_countdown = speed;
  }
}

// Loads the instrument named by the info byte; an instrument out of range gives the silent one.
// The two range tests compare signed 8-bit numbers.
void start_note(ReplayerState& s, audio::MixerState& mixer, Voice& v, std::uint8_t n,
                std::uint8_t info) {
  v.note = n & note_mask;
  audio::set_channel_dma(mixer, 0);
  const auto k = static_cast<std::uint8_t>((info & info_instrument) + v.sound_transpose);
  v.vol_pos = 0;
  v.vol_sustain = 0;
  v.freq_pos = 0;
  v.freq_sustain = 0;
  if (static_cast<std::int8_t>(k) < static_cast<std::int8_t>(s.vol_count)) {
    const std::uint8_t* h = &s.vol_seqs[k * entry_bytes];
    v.vol_speed = v.vol_countdown = h[vol_speed_at];
    std::uint8_t f = h[vol_freq_seq_at];
    if (!(static_cast<std::int8_t>(f) < static_cast<std::int8_t>(s.freq_count)))
      f = static_cast<std::uint8_t>(s.freq_count - 1);
    v.vib_speed = h[vol_vibrato_at];
    v.vib_depth = h[vol_vibrato_at + 1];
    v.vib_value = h[vol_vibrato_at + 1];
    v.vib_delay = h[vol_vibrato_at + 2];
    v.vib_rising = 0;
    v.vol_seq = k * entry_bytes + envelope_start;
    v.freq_seq = f * entry_bytes;
  } else {
    v.vol_speed = v.vol_countdown = 0;
    v.vib_speed = v.vib_depth = v.vib_delay = 0;
    v.vib_rising = 0;
    v.vol_seq = silent_entry;
    v.freq_seq = silent_entry;
  }
}

}  // namespace

void voice_row_step(ReplayerState& s, audio::MixerState& mixer, Voice& v, bool& song_advanced) {
  audio::select_channel(mixer, v.channel_no);
  if (v.row_pos >= pattern_end_offset ||
      pattern_byte(s, v.pattern + v.row_pos) == note_pattern_end) {
    v.row_pos = 0;
    if (!song_advanced) {
      song_advanced = true;
      advance_song(s);
    }
    const std::uint32_t at = sequence_voice_bytes * v.channel_no;
    v.pattern = sequence_byte(s, s.song_pos, at) * entry_bytes;  // not tested against the count
    v.note_transpose = static_cast<std::int8_t>(sequence_byte(s, s.song_pos, at + 1));
    v.sound_transpose = static_cast<std::int8_t>(sequence_byte(s, s.song_pos, at + 2));
  }
  const std::uint32_t row = v.pattern + v.row_pos;
  const std::uint8_t n = pattern_byte(s, row);
  const std::uint8_t info = pattern_byte(s, row + 1);
  // The portamento value is the next row's info byte, which on the last row lies in the pattern
  // that follows in the table.
  if (n != 0) {
    v.pitch_offset = 0;
    v.porta_speed = 0;
    if (info & info_porta_on) v.porta_speed = pattern_byte(s, row + row_bytes + 1);
  } else if (info & (info_porta_on | info_porta_off)) {
    v.porta_speed = 0;
    if (info & info_porta_on) v.porta_speed = pattern_byte(s, row + row_bytes + 1);
  }
  if ((n & note_mask) != 0) start_note(s, mixer, v, n, info);
  v.row_pos += 2;
}

void replay_tick(ReplayerState& s, audio::MixerState& mixer) {
  if (s.initialised == 0 || s.playing.load() == 0) return;
  if (--s.tick_countdown == 0) {
    s.tick_countdown = s.speed;
    bool song_advanced = false;
    for (Voice& v : s.voices) voice_row_step(s, mixer, v, song_advanced);
  }
  for (Voice& v : s.voices) voice_modulate(s, mixer, v);
}

}  // namespace replayer
