// The listening mixer: a second way to turn the four channels into 16-bit stereo, beside the exact
// mixer, for people who play modules rather than the intro. The same channel registers, region
// wraps, switching off, frozen channels, gains and pans; but each channel is read with linear or
// band-limited (windowed-sinc) interpolation, at any output rate from 22,050 to 192,000 Hz. The
// frame hook still runs exactly 50 times per second of output (tick_start in channels.h).
// listening_reset runs on the caller's thread; render_listening on the rendering thread only (no
// allocation, no lock).
#pragma once
#include <cstdint>
#include <span>

#include "audio/channels.h"
#include "audio/sinc_kernel.h"
#include "audio/staged_channel.h"

namespace audio {

enum class Interpolation : std::uint8_t {
  exact,   // the exact mixer (44,100 Hz only; not the listening mixer's)
  linear,  // straight lines between samples
  smooth,  // band-limited: the windowed sinc of sinc_kernel.h
};

constexpr std::uint32_t min_listening_rate = platform::min_sound_rate;
constexpr std::uint32_t max_listening_rate = platform::max_sound_rate;

// Output frames mixed at a time into the accumulator.
constexpr std::uint32_t chunk_frames = 256;

struct ListeningMixer {
  std::uint32_t rate;                  // output frames per second
  Interpolation interpolation;         // linear or smooth
  const SincKernel* kernel;
  bool avx2;                           // smooth reading four frames at a time (the processor has it)
  std::uint32_t tick_frames;           // rate / 50
  std::uint32_t tick_remainder;        // rate mod 50, spread over the ticks
  std::uint32_t remainder_sum;         // 0..49
  std::uint32_t tick_left;             // frames of the current tick not yet rendered
  StagedChannel channels[channel_count];
  std::int32_t accumulator[chunk_frames][2];  // left, right; 2^-8 units of the output
};

// True when the listening mixer plays `interpolation` at `rate` (exact is not its own).
bool listening_supports(std::uint32_t rate, Interpolation interpolation);
// Prepares `out` for a song from its first tick (asserts listening_supports). Builds the sinc
// kernel on the first call; caller's thread.
void listening_reset(ListeningMixer& out, std::uint32_t rate, Interpolation interpolation);

// Renders the next bytes.size() bytes (whole 4-byte frames, fewer than 2^32) of signed 16-bit
// little-endian stereo at out.rate from the channels of `mixer`, calling its frame hook at the
// start of every tick. A render may end anywhere inside a tick; the next one carries on. Does
// nothing while mixer.initialised is 0.
void render_listening(ListeningMixer& out, MixerState& mixer, std::span<std::uint8_t> bytes);

// Moves on `frames` frames exactly as render_listening would, without producing them: every tick
// passed runs the frame hook and moves the channels in a few operations; the samples that the
// kernel reads behind the position (and a ring-out reads after a channel stops) are staged only for
// the last ticks each channel sounded, and the tick the skip ends in is started as a render starts
// it. So what is rendered next is byte for byte what follows a render of those frames. Nothing is
// captured for scopes. On the seeking thread (no allocation; about 40 KiB of stack).
void skip_listening(ListeningMixer& out, MixerState& mixer, std::uint64_t frames);

}  // namespace audio
