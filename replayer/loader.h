// Module loading: checks a module image against its size and the replayer's capacities, then
// copies it into the fixed tables of ReplayerState and prepares the song and the four voices so
// that the first tick starts the song at its first sequence entry. The image is not kept. These
// checks are the only ones: every program accepts exactly the modules they accept.
// Runs on the thread that starts the music, before playback (or on a tool's main thread).
#pragma once
#include <cstdint>
#include <span>

#include "replayer/replayer_state.h"

namespace replayer {

// Why a module cannot be played safely; none when it loads.
enum class LoadError : std::uint8_t {
  none,
  not_fc14,             // shorter than 4 bytes, or not beginning with "FC14"
  header_truncated,     // shorter than the 180-byte header
  no_sequences,         // seq_length below 13
  too_many_sequences,   // more than 256 sequence entries
  sequences_outside,    // seq_length runs past the end of the image
  patterns_outside,     // pattern_offset + pattern_length past the end
  freq_seqs_outside,    // freq_offset + freq_length past the end
  vol_seqs_outside,     // vol_offset + vol_length past the end
  sample_data_too_big,  // the sample headers and waveform lengths add up to over 81,920 bytes
  sample_data_outside,  // sample_offset + the sample data past the end
};

// One line naming the header field at fault, e.g. "seq_length: no sequence entry".
const char* load_error_text(LoadError error);

// The checks alone: none when the image loads.
LoadError check_module(std::span<const std::uint8_t> image);

// Checks an image and loads it into a zeroed state (player_reset). When the image is rejected the
// state is left as it was and the error says why.
LoadError player_load(ReplayerState& state, std::span<const std::uint8_t> image);
// The load alone, for an image that check_module has accepted: nothing is checked again.
void load_checked(ReplayerState& state, std::span<const std::uint8_t> image);

// Bytes of sample and waveform data that the loaded module brought: where its last slot ends.
std::uint32_t sample_data_bytes(const ReplayerState& state);

}  // namespace replayer
