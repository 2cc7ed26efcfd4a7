// The anchors: the held tone's bytes resampled by well-kept libraries instead of our mixer, for
// the figures beside ours. libsamplerate's best sinc and soxr's very high quality, each where
// the build found it (both are optional). The result is at our level (the exact mixer's scale
// of a voice at full volume on its side) and not yet rounded to 16 bits. Caller's thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/tone_spectrum/held_note.h"

namespace tone_spectrum {

enum class Anchor { libsamplerate, soxr };

std::string_view anchor_name(Anchor anchor);
bool anchor_built(Anchor anchor);

// `frames` output frames at `rate` of the tone's cycle repeated from its first sample, or
// nothing when the anchor is not built in or fails.
std::optional<std::vector<double>> anchor_render(Anchor anchor, const Tone& tone,
                                                 std::uint32_t rate, std::size_t frames);

// The same rounded to the nearest 16-bit value, as a player would write it.
std::vector<double> rounded_to_16_bits(const std::vector<double>& samples);

}  // namespace tone_spectrum
