// One voice's tick: frequency sequence, volume envelope, then note, vibrato, portamento and pitch
// bend into a period limited to 113..3,424. All arithmetic is 8- or 16-bit and wraps; positions
// are counted from the sequence's start and read on into the next entry of the same table.
// Rendering thread only (through replay_tick).
#include "replayer/modulation.h"

#include "replayer/period_table.h"

namespace replayer {

namespace {

// Whole slot once, then its repeat part over and over (a repeat of one word ends the sound).
void start_slot(ReplayerState& s, audio::MixerState& mixer, std::uint32_t n) {
  const SampleSlot& slot = s.slots[n];
  const std::int8_t* first = s.sample_area + slot.offset;
  audio::set_channel_sample(mixer, first);
  audio::set_channel_length(mixer, slot.words);
  audio::set_channel_dma(mixer, 1);
  audio::set_channel_sample(mixer, first + slot.repeat_offset);
  audio::set_channel_length(mixer, slot.repeat_words);
}

// Taken when the playing region runs out.
void change_slot(ReplayerState& s, audio::MixerState& mixer, std::uint32_t n) {
  const SampleSlot& slot = s.slots[n];
  audio::set_channel_sample(mixer, s.sample_area + slot.offset);
  audio::set_channel_length(mixer, slot.words);
}

void frequency_step(ReplayerState& s, audio::MixerState& mixer, Voice& v) {
  auto at = [&](std::uint32_t k) { return freq_byte(s, v.freq_seq + v.freq_pos + k); };
  // Each pass of this loop is one return to the top: the first, or after 0xE7 or 0xE8.
  for (int jumps = 0;; ++jumps) {
    if (v.freq_sustain != 0) {
      --v.freq_sustain;
      return;
    }
    if (jumps > max_sequence_jumps) return;
    std::uint8_t b = at(0);
    if (b == cmd_end) return;
    if (b == cmd_loop) {
      // The byte jumped to is interpreted at once, and 0xE0 or 0xE1 there is a note value.
      v.freq_pos = at(1) & loop_mask;
      b = at(0);
    }
    switch (b) {
      case cmd_start_slot:
        start_slot(s, mixer, at(1) & slot_mask);
        v.vol_pos = 0;
        v.vol_countdown = 1;  // the envelope restarts in this same tick
        v.freq_pos += 2;
        break;
      case cmd_change_slot:
        change_slot(s, mixer, at(1) & slot_mask);
        v.freq_pos += 2;
        break;
      case cmd_off:
        audio::set_channel_dma(mixer, 0);
        v.freq_pos += 3;
        break;
      case cmd_next_sequence:
        v.freq_seq = at(1) * entry_bytes;
        v.freq_pos = 0;
        continue;
      case cmd_bend:
        v.bend_speed = static_cast<std::int8_t>(at(1));
        v.bend_time = at(2);
        v.freq_pos += 3;
        break;
      case cmd_hold:
        // A nonzero count is decreased at once at the top, so the hold counts this tick.
        v.freq_sustain = at(1);
        v.freq_pos += 2;
        continue;
      case cmd_vibrato:
        v.vib_speed = at(1);
        v.vib_depth = at(2);
        v.freq_pos += 3;
        break;
      default:
        break;
    }
    // After a command this is the byte behind it, a note value whatever it holds.
    v.freq_value = at(0);
    ++v.freq_pos;
    return;
  }
}

void volume_slide(Voice& v) {
  v.slide_phase ^= 0xFF;
  if (v.slide_phase == 0) return;  // acts on every other pass only
  --v.slide_time;
  v.volume_level = static_cast<std::uint8_t>(v.volume_level + v.slide_speed);
  if (v.volume_level & 0x80) {
    v.volume_level = 0;
    v.slide_time = 0;
  }
}

void envelope_step(ReplayerState& s, Voice& v) {
  if (v.vol_sustain != 0) {
    --v.vol_sustain;
    return;
  }
  if (v.slide_time == 0) {
    if (--v.vol_countdown != 0) return;
    v.vol_countdown = v.vol_speed;
    auto at = [&](std::uint32_t k) { return vol_byte(s, v.vol_seq + v.vol_pos + k); };
    for (int jumps = 0;; ++jumps) {
      const std::uint8_t b = at(0);
      if (b == cmd_end) return;
      if (b == cmd_bend) {
        v.slide_speed = static_cast<std::int8_t>(at(1));
        v.slide_time = at(2);
        v.vol_pos += 3;
        break;
      }
      if (b == cmd_hold) {
        v.vol_sustain = at(1);
        v.vol_pos += 2;
        return;
      }
      if (b == cmd_loop) {
        if (jumps >= max_sequence_jumps) return;
        // The target counts from the volume sequence's byte 0, five bytes before the envelope;
        // only the low byte of the position changes.
        const auto low = static_cast<std::uint8_t>((at(1) & loop_mask) - envelope_start);
        v.vol_pos = static_cast<std::uint16_t>((v.vol_pos & 0xFF00) | low);
        continue;
      }
      v.volume_level = b;
      ++v.vol_pos;
      return;
    }
  }
  volume_slide(v);
}

// Position runs depth, down to 0 (held for two calls), up to 2 x depth (held for one), down...
// The branch is chosen by the direction as it stands before the step.
std::uint16_t vibrato(Voice& v, std::uint16_t period, std::uint32_t index) {
  if (v.vib_delay != 0) {
    --v.vib_delay;
    return period;
  }
  const auto full = static_cast<std::uint8_t>(2 * v.vib_depth);
  if (v.vib_rising == 0) {
    if (v.vib_value < v.vib_speed) {
      v.vib_rising = 1;
      v.vib_value = 0;
    } else {
      v.vib_value = static_cast<std::uint8_t>(v.vib_value - v.vib_speed);
    }
  } else {
    const auto next = static_cast<std::uint8_t>(v.vib_value + v.vib_speed);
    if (next < full) {
      v.vib_value = next;
    } else {
      v.vib_rising = 0;
      v.vib_value = full;
    }
  }
  std::int32_t offset = std::int32_t{v.vib_value} - (v.vib_depth & 0x7F);
  // Lower octaves have longer periods: the same depth is scaled to the same pitch interval.
  if (index < 48) offset *= 1 << (4 - index / 12);
  return static_cast<std::uint16_t>(period + offset);
}

void portamento(Voice& v) {
  v.porta_phase ^= 0xFF;
  if (v.porta_phase != 0xFF || v.porta_speed == 0) return;
  if (v.porta_speed < 32)
    v.pitch_offset = static_cast<std::int16_t>(v.pitch_offset - v.porta_speed);  // pitch rises
  else
    v.pitch_offset = static_cast<std::int16_t>(v.pitch_offset + (v.porta_speed & 31));
}

void pitch_bend(Voice& v) {
  v.bend_phase ^= 1;
  if (v.bend_phase != 1 || v.bend_time == 0) return;
  --v.bend_time;
  v.pitch_offset = static_cast<std::int16_t>(v.pitch_offset - v.bend_speed);
}

}  // namespace

void voice_modulate(ReplayerState& s, audio::MixerState& mixer, Voice& v) {
  audio::select_channel(mixer, v.channel_no);
  frequency_step(s, mixer, v);
  envelope_step(s, v);

  std::uint8_t value = v.freq_value;
  if ((value & 0x80) == 0)  // relative to the played note; with bit 7 an absolute index
    value = static_cast<std::uint8_t>(value + v.note + v.note_transpose);
  const std::uint32_t index = value & 0x7F;
  std::uint16_t period = vibrato(v, period_table[index], index);
  portamento(v);
  pitch_bend(v);
  // Taken as unsigned: a sum that wrapped below zero is large and ends at the top limit.
  period = static_cast<std::uint16_t>(period + v.pitch_offset);
  if (period < min_note_period) period = min_note_period;
  if (period > max_note_period) period = max_note_period;

  audio::set_channel_period(mixer, period);
  audio::set_channel_volume(mixer, v.volume_level);
}

}  // namespace replayer
