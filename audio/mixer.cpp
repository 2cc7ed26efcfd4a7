// The mixer: resamples the four channels tick by tick and converts each tick to 16-bit stereo.
// Runs on whichever thread renders (a prefill or offline caller, then the refill thread), one at a
// time.
// Positions and steps are 32.32 fixed point in source bytes (fixed_point.h); the interpolation
// weight is the top 14 bits of the fraction, applied with a shift of 16 (see interpolate). No
// allocation, no locks.
// With a capture attached, each voice's own share is kept beside the mix (voice_capture.h).
#include "audio/mixer.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "audio/fixed_point.h"
#include "audio/voice_capture.h"

namespace audio {

namespace {

constexpr int weight_shift = 18;            // top 14 bits of the fraction: weight 0..16,383
constexpr int interpolation_shift = 16;     // weight / 65,536: never more than 1/4 of the way
constexpr int sum_shift = 16;               // accumulator sums to 16-bit output
constexpr std::uint32_t region_min_bytes = 3;  // a region of one word or less does not loop

// The product is shifted by 16 rather than 14, so the result moves at most about a quarter of the
// way from s0 towards s1; the arithmetic shift pulls a falling pair down by at least 1 once the
// weight is nonzero. This is how the sound is meant to be, not a slip.
inline std::int32_t interpolate(std::int32_t s0, std::int32_t s1, std::uint32_t frac) {
  const std::int32_t weight = static_cast<std::int32_t>(frac >> weight_shift);
  return s0 + (((s1 - s0) * weight) >> interpolation_shift);
}

inline void store_position(MixChannel& c, std::uint64_t pos) {
  c.pos = static_cast<std::int32_t>(whole_of(pos));
  c.pos_frac = fraction_of(pos);
}

// What a tick of the channel starts with, mixed or skipped: the step and gains from this tick's
// rate and volume, and the switch-off of a region too short to play. False when the channel plays
// nothing this tick (its position then stays where it is).
bool begin_channel_tick(MixChannel& c) {
  if (c.active == 0 || c.volume == 0 || c.play_length == 0 || c.rate == 0) return false;

  const std::uint64_t step = step_for(c.rate, platform::sound_rate);
  c.step = whole_of(step);
  c.step_frac = fraction_of(step);

  const std::int32_t g = static_cast<std::int32_t>((c.volume * 50) >> 5);  // 0..63 -> 0..98
  c.left_gain = g * static_cast<std::int32_t>(c.pan) * 256;
  c.right_gain = g * static_cast<std::int32_t>(c.pan ^ 255u) * 256;

  if (c.play_length < region_min_bytes) {
    c.active = 0;
    return false;
  }
  c.loop_end = static_cast<std::int32_t>(c.play_length);
  return true;
}

// The sample loop of mix_channel; with `capture`, each frame's value of the channel at full pan
// also goes to the mixer's capture (the frames after a switch-off keep the zeros put there).
template <bool capture>
void mix_samples(MixerState& mixer, MixChannel& c) {
  const std::int32_t left_gain = c.left_gain;
  const std::int32_t right_gain = c.right_gain;
  const std::uint64_t step = fixed(c.step, c.step_frac);
  std::uint64_t pos = fixed(static_cast<std::uint32_t>(c.pos), c.pos_frac);
  std::uint64_t end = fixed(static_cast<std::uint32_t>(c.loop_end), 0);
  const std::int8_t* region = c.play_start;
  std::int32_t(*acc)[2] = mixer.accumulator;

  for (int i = 0; i < tick_frames; ++i) {
    // The overshoot past the end carries into the next region (only the whole part is reduced,
    // so the fraction stays); a step longer than the new region wraps again.
    while (pos >= end) {
      pos -= end;
      region = c.start;
      c.play_start = region;
      if (c.length < region_min_bytes) {
        c.active = 0;
        store_position(c, pos);
        return;
      }
      c.play_length = c.length;
      c.loop_end = static_cast<std::int32_t>(c.length);
      end = fixed(c.length, 0);
    }
    const std::uint32_t whole = whole_of(pos);
    // The byte after the region's last byte is always readable (see MixerState::silence).
    const std::int32_t s = interpolate(region[whole], region[whole + 1], fraction_of(pos));
    acc[i][0] += s * left_gain;
    acc[i][1] += s * right_gain;
    if constexpr (capture)
      mixer.capture->at(c.number, mixer.capture->next + i) =
          static_cast<std::int16_t>((s * (left_gain + right_gain)) >> sum_shift);
    pos += step;
  }
  store_position(c, pos);
}

// A channel's tick with the voices' capture attached. Out of line, so that the usual loop is
// compiled as if there were no capture.
[[gnu::noinline, gnu::aligned(64)]] void mix_captured(MixerState& mixer, MixChannel& c) {
  mix_samples<true>(mixer, c);
}

}  // namespace

// Each of the two starts a cache line, so that its sample loop lies at the same place in its lines
// however the program around it is linked (with a loop's head in the last bytes of a line, the
// same code rendered measurably slower).
[[gnu::aligned(64)]] void mix_channel(MixerState& mixer, MixChannel& c) {
  if (!begin_channel_tick(c)) return;
  if (mixer.capture != nullptr) mix_captured(mixer, c);
  else mix_samples<false>(mixer, c);
}

// The sample loop of mix_channel in closed form. The position only grows between wrap tests, so
// with no wrap before the last frame it is that frame's position plus a step; otherwise the first
// wrap comes at the first frame whose position reaches the region's end, and from then on the
// region is the start and length registers', so the last test leaves the overshoot past the first
// end reduced modulo that length.
void pass_channel(MixChannel& c, std::uint64_t step, std::uint32_t frames) {
  const std::uint64_t pos = fixed(static_cast<std::uint32_t>(c.pos), c.pos_frac);
  const std::uint64_t end = fixed(static_cast<std::uint32_t>(c.loop_end), 0);
  const std::uint64_t last = pos + step * (frames - 1);  // the last frame's, unwrapped
  if (last < end) {
    store_position(c, last + step);
    return;
  }
  c.play_start = c.start;
  if (c.length < region_min_bytes) {
    const std::uint64_t first = pos >= end ? 0 : (end - pos + step - 1) / step;
    c.active = 0;
    store_position(c, pos + first * step - end);
    return;
  }
  c.play_length = c.length;
  c.loop_end = static_cast<std::int32_t>(c.length);
  const std::uint64_t length = fixed(c.length, 0);
  std::uint64_t over = last - end;
  if (over >= length) over %= length;
  store_position(c, over + step);
}

void skip_channel(MixChannel& c) {
  if (begin_channel_tick(c)) pass_channel(c, fixed(c.step, c.step_frac), tick_frames);
}

void skip_tick(MixerState& mixer) {
  if (mixer.frame_hook != nullptr) mixer.frame_hook(mixer.hook_context);
  for (MixChannel& c : mixer.channels) skip_channel(c);
}

void skip_frames(MixerState& mixer, std::uint64_t frames) {
  if (mixer.initialised == 0) return;
  constexpr std::uint32_t frame_bytes = platform::sound_frame_bytes;
  const std::uint64_t begun = std::min<std::uint64_t>(frames, mixer.tick_left / frame_bytes);
  mixer.tick_left -= static_cast<std::uint32_t>(begun * frame_bytes);
  frames -= begun;
  for (; frames >= tick_frames; frames -= tick_frames) skip_tick(mixer);
  if (frames > 0) {  // mixed, as a render ending there mixes it
    render_frame(mixer);
    mixer.out_cursor = mixer.tick_buffer;
    convert_frame(mixer);
    mixer.tick_left = static_cast<std::uint32_t>(tick_bytes - frames * frame_bytes);
  }
}

void render_frame(MixerState& mixer) {
  for (auto& pair : mixer.accumulator) pair[0] = pair[1] = 0;
  if (mixer.frame_hook != nullptr) mixer.frame_hook(mixer.hook_context);
  std::copy(std::begin(mixer.channels), std::end(mixer.channels), mixer.tick_channels);
  if (mixer.capture != nullptr) capture_open(*mixer.capture, tick_frames);
  for (MixChannel& c : mixer.channels) mix_channel(mixer, c);
  if (mixer.capture != nullptr) capture_close(*mixer.capture, tick_frames);
}

// Mixed again from copies of the channels as the tick began: the accumulator is scratch between
// ticks (the tick's bytes are in tick_buffer already) and the channels themselves stay as they are.
void capture_last_tick(MixerState& mixer) {
  capture_open(*mixer.capture, tick_frames);
  for (MixChannel c : mixer.tick_channels) mix_channel(mixer, c);
  capture_close(*mixer.capture, tick_frames);
}

// Each sum fits 16 bits after the shift (at most two channels of gain 6,397,440 per side), so
// there is no clipping. Written byte by byte: little-endian whatever the host.
void convert_frame(MixerState& mixer) {
  std::uint8_t* out = mixer.out_cursor;
  for (const auto& pair : mixer.accumulator) {
    const auto left = static_cast<std::uint16_t>(pair[0] >> sum_shift);
    const auto right = static_cast<std::uint16_t>(pair[1] >> sum_shift);
    out[0] = static_cast<std::uint8_t>(left);
    out[1] = static_cast<std::uint8_t>(left >> 8);
    out[2] = static_cast<std::uint8_t>(right);
    out[3] = static_cast<std::uint8_t>(right >> 8);
    out += 4;
  }
}

void render_bytes(MixerState& mixer, std::span<std::uint8_t> bytes) {
  if (mixer.initialised == 0) return;
  std::uint8_t* out = bytes.data();
  std::size_t left = bytes.size();
  if (mixer.tick_left > 0) {
    const std::size_t n = std::min<std::size_t>(left, mixer.tick_left);
    std::memcpy(out, mixer.tick_buffer + (tick_bytes - mixer.tick_left), n);
    mixer.tick_left -= static_cast<std::uint32_t>(n);
    out += n;
    left -= n;
  }
  for (; left >= tick_bytes; left -= tick_bytes, out += tick_bytes) {
    render_frame(mixer);
    mixer.out_cursor = out;
    convert_frame(mixer);
  }
  if (left > 0) {
    render_frame(mixer);
    mixer.out_cursor = mixer.tick_buffer;
    convert_frame(mixer);
    std::memcpy(out, mixer.tick_buffer, left);
    mixer.tick_left = static_cast<std::uint32_t>(tick_bytes - left);
  }
}

}  // namespace audio
