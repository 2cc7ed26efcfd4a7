// Loads arbitrary bytes as a module and, when it is accepted, plays its first 200 ms (ten ticks
// and their mixing) offline, checking after every tick that the channels read only inside the
// sample area (checked_playback.h). The quick one of the module targets that play: most of what
// a note start, the first steps of its sequences and the mixer can do shows within ten ticks.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/checked_playback.h"

namespace {

constexpr int ticks = 10;  // 200 ms

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (fuzz_playback::start(std::span(data, size)) != replayer::LoadError::none) return 0;
  fuzz_playback::play(ticks);
  return 0;
}
