// The four emulated sound channels and the audio engine's state block. A channel plays a region
// of signed 8-bit sample memory at a rate set by a period and a volume of 0..63; when the region
// runs out it carries on with whatever its start and length registers hold then. The replayer
// drives the channels only through the six channel operations below, from the mixer's frame hook,
// once per tick (so on whichever thread renders). Nothing here allocates or locks.
// Units: a frame is one stereo sample (platform/sound_format.h), a tick 20 ms of them.
#pragma once
#include <cstdint>

#include "platform/sound_format.h"

namespace audio {

constexpr int channel_count = 4;
constexpr int tick_frames = 882;                                     // 20 ms
constexpr int tick_bytes = tick_frames * platform::sound_frame_bytes;  // 3,528
constexpr int ticks_per_half = 10;                                   // a half of the output's ring
constexpr int half_bytes = tick_bytes * ticks_per_half;              // 35,280
constexpr std::uint32_t ticks_per_second = 50;
static_assert(tick_frames * ticks_per_second == platform::sound_rate);
constexpr double ticks_to_seconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) / ticks_per_second;
}
// At any rate a tick lasts 20 ms: tick k begins at frame floor(k x rate / 50), so that ticks stay
// exact over time where 50 does not divide the rate. At the exact mixer's rate, k x 882.
constexpr std::uint64_t tick_start(std::uint64_t tick, std::uint32_t rate) {
  return tick * rate / ticks_per_second;
}
// The tick frame `frame` lies in (the last k whose start is at or before it).
constexpr std::uint64_t tick_of(std::uint64_t frame, std::uint32_t rate) {
  return (frame * ticks_per_second + ticks_per_second - 1) / rate;
}
constexpr std::uint32_t chip_clock = 3'546'895;  // rate = clock / period
constexpr std::uint32_t min_period = 64;
constexpr std::uint32_t max_period = 27'392;

// Left share of each channel; the right share is pan XOR 255. Channels 0 and 3 left, 1 and 2 right.
constexpr std::uint32_t pan_table[channel_count] = {255, 0, 0, 255};

// Called once at the start of every tick, before mixing; the context is whatever was stored
// beside it (the replayer passes its own state).
using FrameHook = void (*)(void* context);

struct VoiceCapture;  // voice_capture.h

struct MixChannel {
  std::uint32_t active;      // 0 or 1
  std::uint8_t number;       // 0..3
  std::int32_t left_gain;    // recomputed every tick
  std::int32_t right_gain;
  std::uint32_t volume;      // 0..63
  std::uint32_t pan;         // 0..255, left share
  const std::int8_t* start;  // start register, never null
  std::uint32_t length;      // length register, bytes (always even)
  const std::int8_t* play_start;  // region playing now, never null
  std::uint32_t play_length;      // bytes
  std::uint32_t rate;        // source samples per second
  std::int32_t pos;          // whole bytes from play_start
  std::uint32_t pos_frac;    // fraction, units of 2^-32 byte
  std::uint32_t step;        // advance per output frame, whole part
  std::uint32_t step_frac;   // advance per output frame, 2^-32 units
  std::int32_t loop_end;     // copy of play_length used by the wrap test

  bool operator==(const MixChannel&) const = default;
};

struct MixerState {
  std::uint32_t initialised;
  FrameHook frame_hook;
  void* hook_context;
  std::uint8_t* out_cursor;  // where convert_frame writes
  MixChannel channels[channel_count];
  alignas(8) std::int8_t silence[16];  // all zero; also the readable byte after a region
  // The last converted tick when a render ended inside it; its last `tick_left` bytes are handed
  // out first by the next render.
  alignas(8) std::uint8_t tick_buffer[tick_bytes];
  std::uint32_t tick_left;
  std::int32_t accumulator[tick_frames][2];  // left, right
  std::uint32_t current_channel;               // 0..3
  // Where the mixers also write each voice's own sound as they mix, or null (the usual case).
  VoiceCapture* capture;
  // The channels as the exact mixer's last tick began (after its hook), so that a capture
  // attached while the rest of that tick waits in tick_buffer can still be given that tick.
  MixChannel tick_channels[channel_count];
};

void mixer_reset(MixerState& mixer);
void select_channel(MixerState& mixer, std::uint32_t n);
void set_channel_period(MixerState& mixer, std::uint32_t period);
void set_channel_volume(MixerState& mixer, std::uint32_t volume);
void set_channel_sample(MixerState& mixer, const std::int8_t* address);
void set_channel_length(MixerState& mixer, std::uint32_t words);
void set_channel_dma(MixerState& mixer, std::uint32_t on);

}  // namespace audio
