// One channel as the listening mixer reads it. At the start of every tick the samples the channel
// will play are copied, in play order and across region wraps, into a short stream of 16-bit
// values, after the samples it played last (the history the kernel reads behind the position) and
// with a look ahead past the tick's end (taken from the registers as they stand, and copied again
// next tick in case the hook changes them). The channel's own registers move on as the exact
// mixer would move them at this step: the same wraps, the same switching off. Rendering thread.
#pragma once
#include <cstdint>

#include "audio/channels.h"

namespace audio {

// Samples kept on either side of the position: the kernel's reach when an output rate below the
// source rate stretches it (22,050 Hz against the fastest channel's 55,420 Hz: 41 samples).
constexpr std::uint32_t stream_margin = 48;
// Source samples one tick can pass: the fastest channel (55,420 Hz) for 20 ms and one output
// frame more (at most 2.52 samples), rounded up.
constexpr std::uint32_t tick_source_samples = 1'112;
constexpr std::uint32_t stream_capacity = 2 * stream_margin + tick_source_samples + 8;

struct StagedChannel {
  // What the channel does in the current tick. Silent: nothing, its history is zeros. Playing:
  // mixed throughout. Paused: frozen (volume or rate 0) with its history kept. Fading: switched
  // off; the samples it played last ring out over silence until the cursor reaches `fade_end`.
  enum class Play : std::uint8_t { silent, playing, paused, fading };

  alignas(16) std::int16_t stream[stream_capacity];
  std::uint64_t cursor;    // position in `stream`, 32.32 fixed point
  std::uint64_t step;      // advance per output frame, 32.32
  std::int32_t left_gain;  // g x pan: 0..24,990 (the exact mixer's gain without its x 256)
  std::int32_t right_gain;
  std::uint32_t stretch;   // 2^-16 units: 65,536, or output rate / source rate when below it
  std::uint32_t reach;     // samples read on each side of the position
  std::uint32_t frames;    // frames of the current tick this channel still adds to
  std::uint32_t fade_end;  // stream index where fading is over
  Play play;
};

// Empty history, nothing playing.
void stage_reset(StagedChannel& s);

// Stages a channel that sounds this tick: `frames` output frames at s.step, reading s.reach
// samples on each side. Applies to `c` the wraps (and the switching off) that its position passes
// within the tick and leaves it where the tick ends, exactly as the exact mixer would at this
// step. If the channel switches off inside the tick, the stream holds silence from there and the
// channel is left fading.
void stage_playing(MixChannel& c, StagedChannel& s, std::uint32_t frames);

// Starts or continues the ring-out of a channel that is now off: silence after what it played,
// and the frames of this tick (at most `frames`) until the kernel has passed it. Silent after.
void stage_fading(StagedChannel& s, std::uint32_t frames, bool just_stopped);

}  // namespace audio
