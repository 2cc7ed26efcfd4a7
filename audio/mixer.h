// The mixer: resamples the four channels into 20 ms frames of 44,100 Hz signed 16-bit stereo and
// renders them into whatever span it is given. It calls the frame hook before every frame, so the
// song advances exactly 50 ticks per second of sound; it knows nothing of where the bytes go.
// Runs on the rendering thread only; integer and fixed-point arithmetic, no allocation.
#pragma once
#include <cstdint>
#include <span>

#include "audio/channels.h"

namespace audio {

// Renders the next bytes.size() bytes of sound (a whole number of stereo samples) into `bytes`.
// Whole frames are converted in place; a frame cut off by the end of the span is finished next
// time. Does nothing at all while mixer.initialised is 0.
void render_bytes(MixerState& mixer, std::span<std::uint8_t> bytes);
void render_frame(MixerState& mixer);
void mix_channel(MixerState& mixer, MixChannel& channel);
void convert_frame(MixerState& mixer);

// One frame gone by without its sound: the frame hook runs and every channel ends exactly where
// render_frame would leave it (position, region, switch-off), each in a few operations instead
// of 882 samples. For seeking; only between frames (no part of a frame left to hand out).
void skip_frame(MixerState& mixer);
void skip_channel(MixChannel& channel);

}  // namespace audio
