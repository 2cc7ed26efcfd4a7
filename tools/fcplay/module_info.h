// fcplay --info: the facts of a loaded module (counts, sample and waveform slots, the starting
// speed and the length of one pass of the song) and their two printed forms, a plain table for
// people and JSON for programs.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "replayer/song_walk.h"

namespace fcplay {

struct ModuleFacts {
  std::uint64_t file_bytes = 0;
  std::uint32_t sequence_entries = 0;
  std::uint32_t patterns = 0;
  std::uint32_t volume_sequences = 0;
  std::uint32_t frequency_sequences = 0;
  std::uint32_t sample_data_bytes = 0;  // samples and waveforms together
  std::uint8_t speed = 0;               // ticks per row at the song's start
  std::array<replayer::SampleSlot, replayer::slot_count> slots{};
  replayer::SongWalk length;            // one pass from entry 0
};

// The facts of `state`, freshly loaded from an image of `file_bytes` bytes.
ModuleFacts module_facts(const replayer::ReplayerState& state, std::uint64_t file_bytes);

std::string info_text(const std::string& file, const ModuleFacts& facts);
// One JSON object; its keys are listed in the README.
std::string info_json(const std::string& file, const ModuleFacts& facts);

}  // namespace fcplay
