// The start of a listening mixer's tick (see listening_tick.h).
#include "audio/listening_tick.h"

#include <algorithm>

#include "audio/fixed_point.h"

namespace audio {

namespace {

// Lengths set through set_channel_length are even, so this turns away a region of one word (2
// bytes) and lets 4 bytes through.
constexpr std::uint32_t region_min_bytes = 3;
constexpr std::uint32_t fastest_rate = chip_clock / min_period;  // 55,420 Hz
constexpr std::uint32_t unit_stretch = 1u << 16;

// The channel's step for this output rate and its gains, written as the exact mixer writes them.
void set_step_and_gains(const ListeningMixer& m, MixChannel& c) {
  const std::uint64_t step = step_for(std::min(c.rate, fastest_rate), m.rate);
  c.step = whole_of(step);
  c.step_frac = fraction_of(step);
  const std::int32_t g = static_cast<std::int32_t>((c.volume * 50) >> 5);  // 0..63 -> 0..98
  c.left_gain = g * static_cast<std::int32_t>(c.pan) * 256;
  c.right_gain = g * static_cast<std::int32_t>(c.pan ^ 255u) * 256;
}

// What the staged channel reads with: the step and gains above, and the kernel's stretch and
// reach (the stretch below one when the source outruns the output).
void set_up_stage(const ListeningMixer& m, const MixChannel& c, StagedChannel& s) {
  const std::uint32_t rate = std::min(c.rate, fastest_rate);
  s.step = fixed(c.step, c.step_frac);
  // Exact, since both gains were built as multiples of 256; what is left is g x pan, at most 98 x
  // 255 = 24,990.
  s.left_gain = c.left_gain / 256;
  s.right_gain = c.right_gain / 256;
  // A 16.16 ratio: 55,420 Hz read at an output of 22,050 Hz gives 26,074, about 0.4.
  s.stretch = rate > m.rate ? static_cast<std::uint32_t>((std::uint64_t{m.rate} << 16) / rate)
                            : unit_stretch;
  if (m.interpolation == Interpolation::linear) s.reach = 1;
  else s.reach = (static_cast<std::uint32_t>(sinc_half_taps) << 16) / s.stretch + 1;
  // With no stretch the division above gives sinc_half_taps + 1, one more than is wanted here.
  if (s.stretch == unit_stretch) s.reach = std::min<std::uint32_t>(s.reach, sinc_half_taps);
}

}  // namespace

std::uint32_t next_tick_frames(const ListeningMixer& m) {
  // At 44,110 Hz a tick has 882 frames and remainder 10, so every fifth tick has 883.
  return m.tick_frames + (m.remainder_sum + m.tick_remainder >= ticks_per_second ? 1 : 0);
}

void count_tick(ListeningMixer& m) {
  // Taken before remainder_sum moves on, as next_tick_frames reads the old sum.
  m.tick_left = next_tick_frames(m);
  m.remainder_sum += m.tick_remainder;
  // Both terms are below 50, so one subtraction brings the sum back to 0..49.
  if (m.remainder_sum >= ticks_per_second) m.remainder_sum -= ticks_per_second;
}

ChannelTick decide_channel(const ListeningMixer& m, MixChannel& c, bool& sounding) {
  sounding = c.active != 0 && c.volume != 0 && c.play_length != 0 && c.rate != 0;
  if (sounding) {
    // Written before the length test, so a region too short still leaves fresh step and gains, and
    // `sounding` stays true for start_channel.
    set_step_and_gains(m, c);
    if (c.play_length >= region_min_bytes) {
      c.loop_end = static_cast<std::int32_t>(c.play_length);
      return ChannelTick::playing;
    }
    c.active = 0;
  }
  return c.active != 0 ? ChannelTick::paused : ChannelTick::stopped;
}

void start_channel(const ListeningMixer& m, MixChannel& c, StagedChannel& s,
                   std::uint32_t frames) {
  using Play = StagedChannel::Play;
  // Read before the switch below changes s.play; it tells a ring-out's first tick from its later
  // ones.
  const bool was_playing = s.play == Play::playing;
  bool sounding = false;
  const ChannelTick tick = decide_channel(m, c, sounding);
  if (sounding) set_up_stage(m, c, s);
  switch (tick) {
    case ChannelTick::playing:
      stage_playing(c, s, frames);
      return;
    case ChannelTick::paused:
      s.play = Play::paused;
      // With no frames to mix, the cursor holds its place until the channel sounds again.
      s.frames = 0;
      return;
    case ChannelTick::stopped:
      // A channel that stops while paused gets no ring-out, only the reset.
      if (was_playing || s.play == Play::fading) stage_fading(s, frames, was_playing);
      else if (s.play != Play::silent) stage_reset(s);
      return;
  }
}

void start_tick(ListeningMixer& m, MixerState& mixer) {
  // The count comes first because every channel is staged for m.tick_left frames; the hook
  // precedes the channels so that its register writes count in this tick.
  count_tick(m);
  if (mixer.frame_hook != nullptr) mixer.frame_hook(mixer.hook_context);
  for (int n = 0; n < channel_count; ++n)
    start_channel(m, mixer.channels[n], m.channels[n], m.tick_left);
}

}  // namespace audio
