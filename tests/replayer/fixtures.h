// Test support for the replayer: byte blocks, pattern rows and instruments written as plain data,
// and a rig that loads a module built with the module writer into its own state and mixer and
// ticks it. Each test builds the smallest module that shows its behaviour.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "audio/channels.h"
#include "replayer/loader.h"
#include "replayer/module_writer.h"
#include "tests/replayer/module_builders.h"
#include "replayer/period_table.h"
#include "replayer/sequencer.h"

namespace replayer::test {

// A row that starts `note` with `instrument`; `flags` adds info bits 6/7 (portamento).
inline PatternRow row(int note, int instrument = 0, int flags = 0) {
  return {static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(instrument | flags)};
}
inline PatternRow info_row(int info) { return {0, static_cast<std::uint8_t>(info)}; }
inline PatternRow pattern_end_row() { return {note_pattern_end, 0}; }

// A volume sequence: header bytes, then envelope bytes from byte 5.
inline Block64 volume_sequence(int speed, int freq_seq, std::initializer_list<int> envelope,
                               int vib_speed = 0, int vib_depth = 0, int vib_delay = 0) {
  Block64 b{};
  b[vol_speed_at] = static_cast<std::uint8_t>(speed);
  b[vol_freq_seq_at] = static_cast<std::uint8_t>(freq_seq);
  b[vol_vibrato_at] = static_cast<std::uint8_t>(vib_speed);
  b[vol_vibrato_at + 1] = static_cast<std::uint8_t>(vib_depth);
  b[vol_vibrato_at + 2] = static_cast<std::uint8_t>(vib_delay);
  std::uint32_t i = envelope_start;
  for (int v : envelope) b[i++] = static_cast<std::uint8_t>(v);
  return b;
}

// A module of one entry (all voices on pattern 0, speed 1 unless given), waveform 0 a 16-word
// square wave, frequency sequence 0 "start slot 10 (waveform 0), note value 0, end" and volume
// sequence 0 "speed 1, full volume, end". Tests replace what they need.
inline ModuleSpec basic_module() {
  ModuleSpec m;
  m.sequences = {sequence_entry({0, 0, 0, 0}, 1)};
  m.patterns = {Block64{}};
  m.freq_seqs = {block({cmd_start_slot, 10, 0, cmd_end})};
  m.vol_seqs = {volume_sequence(1, 0, {64, cmd_end})};
  m.waveforms[0].length_byte = 16;
  for (int i = 0; i < 32; ++i) m.waveforms[0].data.push_back(i < 16 ? 100 : -100);
  return m;
}

constexpr std::uint32_t rate_of(std::uint32_t period) { return audio::chip_clock / period; }

// A replayer state and a mixer of its own, loaded and playing.
struct Rig {
  std::unique_ptr<ReplayerState> state = std::make_unique<ReplayerState>();
  std::unique_ptr<audio::MixerState> mixer = std::make_unique<audio::MixerState>();

  explicit Rig(const ModuleSpec& spec) : Rig(write_module(spec)) {}
  explicit Rig(const std::vector<std::uint8_t>& image) {
    audio::mixer_reset(*mixer);
    const LoadError e = player_load(*state, image);
    EXPECT_EQ(e, LoadError::none) << load_error_text(e);
    state->initialised = 1;
    state->playing = 1;
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) replay_tick(*state, *mixer);
  }
  Voice& voice(int v) { return state->voices[v]; }
  const audio::MixChannel& channel(int c) const { return mixer->channels[c]; }
  std::uint32_t rate(int c) const { return mixer->channels[c].rate; }
  std::uint32_t volume(int c) const { return mixer->channels[c].volume; }
  bool active(int c) const { return mixer->channels[c].active != 0; }
};

}  // namespace replayer::test
