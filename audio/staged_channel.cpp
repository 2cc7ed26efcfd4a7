// Staging a channel's samples for one tick of the listening mixer (see staged_channel.h). Runs on
// the rendering thread at the start of each tick; integer arithmetic, no allocation.
#include "audio/staged_channel.h"

#include <algorithm>
#include <cstring>

#include "audio/fixed_point.h"

namespace audio {

namespace {

constexpr std::uint32_t region_min_bytes = 3;  // a region of one word or less does not loop

// Moves the stream_margin samples before the cursor's sample, and the `keep` from it on, to the
// front; the cursor moves with them. Returns how far everything moved.
std::uint32_t rebase(StagedChannel& s, std::uint32_t keep) {
  const std::uint32_t from = whole_of(s.cursor) - stream_margin;
  std::memmove(s.stream, s.stream + from, (stream_margin + keep) * sizeof s.stream[0]);
  s.cursor -= fixed(from, 0);
  return from;
}

// The exact mixer's switch-off at a wrap onto a region too short to loop: at the first output
// frame whose position reaches `boundary`, the playing region becomes the registers' and the
// position is what passed the boundary.
void switch_off(MixChannel& c, std::uint64_t pos0, std::uint64_t step, std::uint32_t boundary) {
  const std::uint64_t target = fixed(boundary, 0);
  const std::uint64_t frame = pos0 >= target ? 0 : (target - pos0 + step - 1) / step;
  const std::uint64_t pos = pos0 + frame * step - target;
  c.active = 0;
  c.play_start = c.start;
  c.pos = static_cast<std::int32_t>(whole_of(pos));
  c.pos_frac = fraction_of(pos);
}

// Frames of this tick until the cursor reaches the end of the ring-out.
std::uint32_t fade_frames(const StagedChannel& s, std::uint32_t frames) {
  const std::uint64_t end = fixed(s.fade_end, 0);
  if (s.cursor >= end) return 0;
  const std::uint64_t needed = (end - s.cursor + s.step - 1) / s.step;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, needed));
}

}  // namespace

void stage_reset(StagedChannel& s) {
  std::memset(s.stream, 0, sizeof s.stream);
  s.cursor = fixed(stream_margin, 0);
  s.frames = 0;
  s.play = StagedChannel::Play::silent;
}

void stage_playing(MixChannel& c, StagedChannel& s, std::uint32_t frames) {
  rebase(s, 0);
  const std::uint64_t pos0 = fixed(static_cast<std::uint32_t>(c.pos), c.pos_frac);
  const std::uint32_t first = whole_of(pos0);
  const std::uint32_t last = whole_of(pos0 + (frames - 1) * s.step);
  // Where the tick leaves the position: a ring-out after it starts with that sample.
  const std::uint32_t after = whole_of(pos0 + frames * s.step);
  s.cursor = fixed(stream_margin, c.pos_frac);
  s.frames = frames;
  s.play = StagedChannel::Play::playing;

  // Positions are counted from the first byte of the region playing now ("unrolled"): the
  // region after it starts at its length, and so on. Boundaries up to `last` are wraps that
  // really happen this tick; later ones only feed the look ahead, which reaches the sample the
  // tick ends on whatever the kernel's reach.
  std::int16_t* out = s.stream + stream_margin;
  const std::uint32_t want = std::max(last + s.reach, after) - first + 1;
  const std::int8_t* region = c.play_start;
  std::uint32_t length = c.play_length;
  std::uint32_t offset = first;  // in `region`; past its end when the last tick overshot it
  std::uint32_t base = 0;        // unrolled index of the region's first byte
  std::uint32_t passed = 0;      // the same for the region the position is in at the tick's end
  std::uint32_t n = 0;
  while (n < want) {
    if (offset < length) {
      const std::uint32_t k = std::min(length - offset, want - n);
      for (std::uint32_t i = 0; i < k; ++i) out[n + i] = region[offset + i];
      n += k;
      offset += k;
      continue;
    }
    const std::uint32_t boundary = base + length;
    const bool happens = boundary <= last && passed == base;
    if (happens) c.play_start = c.start;
    if (c.length < region_min_bytes) {
      // No loop: silence from here, and when the position gets here this tick, the channel
      // goes off there and rings out.
      std::fill(out + n, out + want, std::int16_t{0});
      if (!happens) break;  // only the look ahead ends here this tick
      switch_off(c, pos0, s.step, boundary);
      s.play = StagedChannel::Play::fading;
      // Silence from the boundary, or from the position when the last tick overshot it.
      s.fade_end = stream_margin + (std::max(boundary, first) - first) + s.reach - 1;
      return;
    }
    if (happens) {
      c.play_length = c.length;
      c.loop_end = static_cast<std::int32_t>(c.length);
      passed = boundary;
    }
    offset -= length;
    base = boundary;
    region = c.start;
    length = c.length;
  }
  const std::uint64_t end = pos0 + frames * s.step - fixed(passed, 0);
  c.pos = static_cast<std::int32_t>(whole_of(end));
  c.pos_frac = static_cast<std::uint32_t>(end);
}

void stage_fading(StagedChannel& s, std::uint32_t frames, bool just_stopped) {
  // Silence starts after the cursor's sample when the channel stopped between ticks; after a
  // stop inside the last tick it was already staged from fade_end - reach + 1.
  const std::uint32_t silence = just_stopped ? whole_of(s.cursor) + 1 : s.fade_end + 1 - s.reach;
  const std::uint32_t kept = std::max(silence, whole_of(s.cursor)) - whole_of(s.cursor);
  const std::uint32_t moved = rebase(s, kept);
  const std::uint32_t silence_at = stream_margin + kept;
  std::fill(s.stream + silence_at, s.stream + silence_at + 2 * s.reach + 1, std::int16_t{0});
  s.fade_end = std::max(silence, moved) - moved + s.reach - 1;
  s.frames = fade_frames(s, frames);
  s.play = s.frames > 0 ? StagedChannel::Play::fading : StagedChannel::Play::silent;
  if (s.play == StagedChannel::Play::silent) stage_reset(s);
}

}  // namespace audio
