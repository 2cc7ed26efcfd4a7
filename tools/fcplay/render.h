// Offline rendering: a module played through the very replayer and mixer of the live player, with
// no sound device, from the song's first tick (without the live start's 400 ms of silence), so
// the bytes equal what the live output plays after its lead-in. The optional stereo narrowing is
// applied to the mixed PCM, as the live player applies it.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "replayer/loader.h"
#include "replayer/player.h"

namespace fcplay {

// Stereo samples in `seconds` of sound, to the nearest sample; none for what is not a number.
std::uint64_t samples_for_seconds(double seconds);
// Stereo samples in `ticks` song ticks: one 20 ms mixer frame per tick.
std::uint64_t samples_for_ticks(std::uint64_t ticks);

// Receives rendered 16-bit stereo PCM, one half (200 ms) at a time, the last one cut to the
// exact length; returns false to stop.
using PcmSink = std::function<bool(std::span<const std::uint8_t>)>;

// Loads a checked `image` into `player` for offline playback, starting at sequence entry `from`.
replayer::LoadError prepare_render(replayer::Player& player, std::span<const std::uint8_t> image,
                                   std::uint32_t from = 0);

// Renders the next `samples` stereo samples of a prepared player into `sink`, blended to
// `stereo_percent` (100 leaves the mixer's output untouched).
void render_samples(replayer::Player& player, std::uint64_t samples, int stereo_percent,
                    const PcmSink& sink);

// prepare_render from entry 0 and render_samples at full stereo. Returns the loader's verdict;
// nothing is rendered for a rejected module.
replayer::LoadError render_module(replayer::Player& player, std::span<const std::uint8_t> image,
                                  std::uint64_t samples, const PcmSink& sink);

// Narrows the hard left/right split of 16-bit little-endian stereo PCM in place: each side
// becomes (side x (100 + p) + other side x (100 - p)) / 200, so 100 is the identity and 0 mono.
void blend_stereo(std::span<std::uint8_t> pcm, int percent);

}  // namespace fcplay
