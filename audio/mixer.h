// The mixer: resamples the four channels into 20 ms frames of 44,100 Hz signed 16-bit stereo,
// ten frames (one half of the output ring) at a time. It calls the frame hook before every frame,
// so the song advances exactly 50 ticks per second of sound. Runs on the rendering thread only;
// integer and fixed-point arithmetic, no allocation.
#pragma once
#include "audio/channels.h"

namespace audio {

struct OutputState;

// Renders ten frames into mixer.half_buffer and hands them to write_half on `output`
// (when it is not null). Does nothing at all while mixer.initialised is 0.
void render_half(MixerState& mixer, OutputState* output);
void render_frame(MixerState& mixer);
void mix_channel(MixerState& mixer, MixChannel& channel);
void convert_frame(MixerState& mixer);

}  // namespace audio
