// The mixer: resamples the four channels into ticks (20 ms) of sound in the one sound format and
// renders them into whatever span it is given. It calls the frame hook before every tick, so the
// song advances exactly 50 ticks per second of sound; it knows nothing of where the bytes go.
// Runs on the rendering thread only; integer and fixed-point arithmetic, no allocation.
#pragma once
#include <cstdint>
#include <span>

#include "audio/channels.h"

namespace audio {

// Renders the next bytes.size() bytes of sound (a whole number of frames) into `bytes`. Whole
// ticks are converted in place; a tick cut off by the end of the span is finished next time.
// Does nothing at all while mixer.initialised is 0.
void render_bytes(MixerState& mixer, std::span<std::uint8_t> bytes);
// One tick: the accumulator cleared, the frame hook, then every channel mixed into it.
void render_frame(MixerState& mixer);
void mix_channel(MixerState& mixer, MixChannel& channel);
// One tick's accumulator as 16-bit stereo at out_cursor.
void convert_frame(MixerState& mixer);
// The voices' capture (mixer.capture, not null) of the tick last mixed by render_frame, written
// again as that tick mixed it: for a capture attached while the rest of that tick waits to be
// handed out. The channels and the tick's bytes stay as they are.
void capture_last_tick(MixerState& mixer);

// Moves on `frames` frames exactly as render_bytes would, without producing them: the rest of a
// tick begun, whole ticks by skip_tick, and the tick the skip ends in mixed as a render ending
// there mixes it (its rest is handed out next). For seeking; nothing while mixer.initialised is 0.
void skip_frames(MixerState& mixer, std::uint64_t frames);
// One tick gone by without its sound: the frame hook runs and every channel ends exactly where
// render_frame would leave it (position, region, switch-off), each in a few operations instead
// of 882 frames. For seeking; only between ticks (no part of a tick left to hand out).
void skip_tick(MixerState& mixer);
void skip_channel(MixChannel& channel);
// A channel that plays in this tick (its wrap end set), moved on by `frames` frames (at least one)
// of `step` (32.32 bytes a frame) as mixing them moves it: the wraps into the registers' region,
// the switch-off at a wrap onto a region too short to loop. For the listening mixer's skips too.
void pass_channel(MixChannel& channel, std::uint64_t step, std::uint32_t frames);

}  // namespace audio
