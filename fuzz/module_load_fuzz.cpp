// Loads arbitrary bytes as a module, and only loads: the fast module target, for the header
// checks and the copies into the replayer's tables. An accepted module must be loaded exactly
// as promised (counts, silent entries, every slot's region and the byte after it inside the
// sample area, the song about to start at its first entry); a refused one must have a one-line
// reason. No tick and no mixing run here.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "replayer/loader.h"
#include "replayer/song.h"

namespace {

using namespace replayer;

void fail(const char* what) {
  std::fprintf(stderr, "loaded module: %s\n", what);
  std::abort();
}

void check_loaded(const ReplayerState& s) {
  if (s.seq_count < 1 || s.seq_count > max_sequence_entries) fail("sequence count");
  if (s.vol_seqs[silent_entry] != cmd_end || s.freq_seqs[silent_entry] != cmd_end)
    fail("silent entries");
  if (s.speed == 0 || s.tick_countdown != 1 || s.song_pos != s.seq_count) fail("song start");
  if (sample_data_bytes(s) > sample_data_capacity) fail("sample data size");
  for (int k = 0; k < slot_count; ++k) {
    // What a start of the slot may hand the mixer: the whole slot, then its repeat part, each
    // with the byte after it.
    const SampleSlot& slot = s.slots[k];
    const std::uint64_t whole = std::uint64_t{slot.offset} + 2u * slot.words + 1;
    const std::uint64_t repeat =
        std::uint64_t{slot.offset} + slot.repeat_offset + 2u * slot.repeat_words + 1;
    if (whole > sizeof s.sample_area || repeat > sizeof s.sample_area) fail("slot region");
  }
  for (int v = 0; v < voice_count; ++v)
    if (s.voices[v].channel_no != v || s.voices[v].row_pos != pattern_end_offset) fail("voice");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto state = std::make_unique<ReplayerState>();
  static bool loaded = false;  // a refused module leaves the state as it was: zero
  const std::span<const std::uint8_t> image(data, size);
  const LoadError checked = check_module(image);
  const char* reason = load_error_text(checked);
  if (std::strchr(reason, '\n') != nullptr || std::strcmp(reason, "unknown error") == 0)
    fail("reason text");
  if (loaded) player_reset(*state);
  loaded = player_load(*state, image) == LoadError::none;
  if (loaded != (checked == LoadError::none)) fail("the two verdicts differ");
  if (loaded) check_loaded(*state);
  return 0;
}
