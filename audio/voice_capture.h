// Each voice's own sound beside the mix, for scopes: what its channel adds to its side of the
// output before the stereo placement (the sample times the volume, in 16-bit output units as at
// full pan), one value per output frame, in a ring per voice that reaches back well past what a
// live output holds between rendering and hearing. The mixers write it while they render, only when
// a capture is attached to the MixerState (rendering thread; no allocation, no lock); its owner
// reads windows of it between renders. The ring's memory is the owner's.
#pragma once
#include <cstdint>
#include <span>

#include "audio/channels.h"

namespace audio {

// Frames kept per voice: a power of two above 0.6 s at the highest output rate (192,000 Hz), so
// 0.68 s there and almost 3 s at 44,100 Hz. The exact mixer mixes up to a tick ahead of what it
// hands out, so of what has been handed out the last capture_frames - 2,048 are always there.
constexpr std::uint32_t capture_frames = 131'072;
static_assert((capture_frames & (capture_frames - 1)) == 0);

struct VoiceCapture {
  std::int16_t* points;  // channel_count rings of capture_frames values, voice after voice
  std::uint64_t next;    // the frame the next mixed frame is, counted as its owner counts them

  std::int16_t& at(int voice, std::uint64_t frame) const {
    const std::size_t ring = static_cast<std::size_t>(voice) * capture_frames;
    return points[ring + (frame & (capture_frames - 1))];
  }
};

// Everything cleared; the next frame mixed is `frame`.
void capture_restart(VoiceCapture& capture, std::uint64_t frame);
// Before `frames` frames are mixed: all voices silent there until a channel writes its values.
void capture_open(VoiceCapture& capture, std::uint32_t frames);
// After they are mixed.
inline void capture_close(VoiceCapture& capture, std::uint32_t frames) { capture.next += frames; }
// The `out.size()` values of `voice` ending just before frame `end`; a frame not kept (not mixed
// yet, too long ago, or outside from..until) reads as 0.
void capture_window(const VoiceCapture& capture, int voice, std::uint64_t end,
                    std::span<std::int16_t> out, std::uint64_t from = 0,
                    std::uint64_t until = UINT64_MAX);

}  // namespace audio
