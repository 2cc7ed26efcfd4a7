// The offline render loop over the library's render.
#include "player/render.h"

#include <algorithm>
#include <cmath>

#include "player/wav_writer.h"

namespace player {

namespace {
// One half of the live output's ring: 200 ms.
constexpr std::size_t half_frames = 10 * FC14_TICK_FRAMES;
}  // namespace

std::uint64_t samples_for_seconds(double seconds, std::uint32_t rate) {
  if (!(seconds > 0)) return 0;
  if (seconds > 1e9) seconds = 1e9;  // far beyond what one WAV file holds
  return static_cast<std::uint64_t>(std::llround(seconds * rate));
}

std::uint64_t samples_for_ticks(std::uint64_t ticks, std::uint32_t rate) {
  return ticks * rate / FC14_TICKS_PER_SECOND;
}

// Handed to the sink 200 ms at a time, as the live output takes it, from one fixed buffer (one
// render at a time): a fresh heap block per render was measurably slower.
void render_samples(fc14_module* module, std::uint64_t samples, const PcmSink& sink) {
  alignas(64) static std::uint8_t storage[half_frames * FC14_FRAME_BYTES];
  std::uint64_t left = samples;
  while (left > 0) {
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(left, half_frames));
    if (fc14_render(module, storage, take) != FC14_OK) break;
    if (!sink(std::span<const std::uint8_t>(storage, take * FC14_FRAME_BYTES))) break;
    left -= take;
  }
}

}  // namespace player
