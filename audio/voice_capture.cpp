// The voices' capture rings (see voice_capture.h): cleared ahead of each mixed stretch, read back
// by window. capture_open runs on the rendering thread; the rest on the owner's, between renders.
#include "audio/voice_capture.h"

#include <algorithm>
#include <cstring>

namespace audio {

// Keeps the latest values of each voice in a ring indexed by the low bits of the frame number.
// Opening a stretch clears its slots from next on without moving next, so capture_window reads
// them as kept only after capture_close.
void capture_restart(VoiceCapture& capture, std::uint64_t frame) {
  std::memset(capture.points, 0, sizeof(std::int16_t) * channel_count * capture_frames);
  capture.next = frame;
}

void capture_open(VoiceCapture& capture, std::uint32_t frames) {
  const auto first = static_cast<std::uint32_t>(capture.next & (capture_frames - 1));
  // With first = 131,000 and frames = 100, 72 values are cleared up to the ring's end and 28 at
  // its start.
  const std::uint32_t before_wrap = std::min(frames, capture_frames - first);
  for (int v = 0; v < channel_count; ++v) {
    std::int16_t* ring = capture.points + static_cast<std::size_t>(v) * capture_frames;
    std::memset(ring + first, 0, before_wrap * sizeof(std::int16_t));
    std::memset(ring, 0, (frames - before_wrap) * sizeof(std::int16_t));
  }
}

void capture_window(const VoiceCapture& capture, int voice, std::uint64_t end,
                    std::span<std::int16_t> out, std::uint64_t from, std::uint64_t until) {
  const std::uint64_t kept_from =
      std::max(from, capture.next > capture_frames ? capture.next - capture_frames : 0);
  const std::uint64_t kept_to = std::min(capture.next, until);
  std::uint64_t frame = end - std::min<std::uint64_t>(end, out.size());
  // Slots before frame 0 are zeroed: end = 100 with 256 values gives i = 156.
  std::size_t i = out.size() - static_cast<std::size_t>(end - frame);
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(i), std::int16_t{0});
  for (; i < out.size(); ++i, ++frame) {
    // Needed because at() masks the frame number and would return another frame's value.
    const bool kept = frame >= kept_from && frame < kept_to;
    out[i] = kept ? capture.at(voice, frame) : std::int16_t{0};
  }
}

}  // namespace audio
