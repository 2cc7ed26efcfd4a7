// Offline rendering: a module's song straight from the library, with no sound device, from the
// song's first tick (without the live start's 400 ms of silence), so the bytes equal what the
// live output plays after its lead-in. Caller's thread.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "fc14/fc14.h"

namespace player {

// Stereo samples in `seconds` of sound at `rate`, to the nearest sample; none for what is not a
// number.
std::uint64_t samples_for_seconds(double seconds, std::uint32_t rate = FC14_SAMPLE_RATE);
// Stereo samples in the first `ticks` song ticks at `rate`: 882 a tick at 44,100 Hz, and
// floor(ticks x rate / 50) at any rate.
std::uint64_t samples_for_ticks(std::uint64_t ticks, std::uint32_t rate = FC14_SAMPLE_RATE);

// Receives rendered 16-bit stereo PCM, one half (200 ms) at a time, the last one cut to the
// exact length; returns false to stop.
using PcmSink = std::function<bool(std::span<const std::uint8_t>)>;

// Renders the next `samples` stereo samples of `module` (placed and narrowed as the caller set
// it) into `sink`. One render at a time per process.
void render_samples(fc14_module* module, std::uint64_t samples, const PcmSink& sink);

}  // namespace player
