// Offline rendering: a module played through the very replayer and mixer of the live player, with
// no sound device, from the song's first tick (without the live start's 400 ms of silence), so
// the bytes equal what the live output plays after its lead-in. Also reads module files.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "replayer/loader.h"
#include "replayer/player.h"

namespace fcplay {

// Stereo samples in `seconds` of sound, to the nearest sample; none for what is not a number.
std::uint64_t samples_for_seconds(double seconds);

// Receives rendered 16-bit stereo PCM, one half (200 ms) at a time, the last one cut to the
// exact length; returns false to stop.
using PcmSink = std::function<bool(std::span<const std::uint8_t>)>;

// Loads `image` into `player` and renders `samples` stereo samples into `sink`. Returns the
// loader's verdict; nothing is rendered for a rejected module.
replayer::LoadError render_module(replayer::Player& player, std::span<const std::uint8_t> image,
                                  std::uint64_t samples, const PcmSink& sink);

// The whole file, or nothing with `error` saying why (cannot open, cannot read, empty).
std::optional<std::vector<std::uint8_t>> read_module_file(const std::string& path,
                                                          std::string& error);

}  // namespace fcplay
