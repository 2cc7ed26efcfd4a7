// Loads arbitrary bytes as a module and, when it is accepted, places the song at the sequence entry
// that the input's last byte names (modulo the entry count), as fcplay does when told where to
// begin; walks it from there as the tools do for its length; then plays three seconds of it
// offline (150 ticks and their mixing), checking after every tick that the channels read only
// inside the sample area (checked_playback.h). The slow, deep one of the module targets: it
// reaches what the replayer's state becomes after many rows (sequence entries, speed changes,
// long envelopes). Every accepted song wraps round to its first entry, since each entry ends
// within 32 rows: a walk that hits its bound instead is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "fuzz/checked_playback.h"
#include "replayer/song_walk.h"

namespace {

constexpr int ticks = 150;  // 3 s

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (fuzz_playback::start(std::span(data, size)) != replayer::LoadError::none) return 0;
  replayer::start_at_entry(fuzz_playback::song().replayer,
                           data[size - 1] % fuzz_playback::loaded().seq_count);
  if (!replayer::walk_song(fuzz_playback::loaded()).wrapped) {
    std::fprintf(stderr, "the song walk hit its bound before the song wrapped\n");
    std::abort();
  }
  fuzz_playback::play(ticks);
  return 0;
}
