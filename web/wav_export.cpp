// The WAV export (see wav_export.h): fcplay's own WAV header, then the library's render, no more
// sound than a RIFF size field can describe. Main thread only.
#include "web/wav_export.h"

#include <algorithm>

namespace web {

// Measures one pass before rendering any of it, since the header states the size ahead of the
// sound. A successful begin leaves an open handle and a frame count, which next draws down piece
// by piece. end drops both, also when begin fails.
WavExport::Start WavExport::begin(std::span<const std::uint8_t> image, std::uint32_t entry,
                                  int stereo_percent, std::uint32_t rate,
                                  fc14_interpolation interpolation) {
  end();
  fc14_result r = fc14_open_memory(image.data(), image.size(), &module_);
  std::uint64_t ticks = 0;
  if (r == FC14_OK) r = fc14_start_at(module_, entry);
  if (r == FC14_OK) r = fc14_set_stereo(module_, stereo_percent);
  if (r == FC14_OK) r = fc14_set_output(module_, rate, interpolation);
  if (r == FC14_OK) r = fc14_length_ticks(module_, 1, &ticks);
  // Multiplying first keeps half frames: at 11,025 Hz, 3 ticks give 661 frames, not 3 x 220.
  const std::uint64_t frames = ticks * rate / FC14_TICKS_PER_SECOND;
  const bool too_long = frames * FC14_FRAME_BYTES > player::wav_max_data_bytes;
  if (r != FC14_OK || too_long) {
    end();
    return too_long ? Start::too_long : Start::refused;
  }
  frames_ = frames_left_ = frames;
  // The limit check above keeps this cast from cutting the size short.
  header_ = player::wav_header(static_cast<std::uint32_t>(frames_ * FC14_FRAME_BYTES), rate);
  return Start::ready;
}

std::span<const std::uint8_t> WavExport::next(std::uint32_t max_frames) {
  if (module_ == nullptr) return {};
  const auto n = static_cast<std::size_t>(
      std::min<std::uint64_t>({frames_left_, max_frames, piece_frames}));
  fc14_render(module_, piece_, n);
  frames_left_ -= n;
  // Points into piece_, so the next call overwrites it; with no frames left, the span is empty.
  return {piece_, n * FC14_FRAME_BYTES};
}

std::uint64_t WavExport::total_bytes() const {
  return player::wav_header_bytes + frames_ * FC14_FRAME_BYTES;
}

void WavExport::end() {
  fc14_close(module_);
  module_ = nullptr;
  frames_ = frames_left_ = 0;
}

}  // namespace web
