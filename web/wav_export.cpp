// The WAV export (see wav_export.h): little-endian RIFF with a 16-byte integer-PCM format part and
// the data part, whose size a RIFF size field must still describe. Main thread only.
#include "web/wav_export.h"

#include <algorithm>
#include <cstring>

namespace web {
namespace {

constexpr std::uint16_t pcm_format = 1;
constexpr std::uint16_t bits_per_sample = 16;
// The largest data part a RIFF size field (the file less its first 8 bytes) can describe.
constexpr std::uint64_t max_data_bytes = 0xFFFF'FFFFu - (wav_header_bytes - 8);

void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void write_header(std::uint8_t* p, std::uint32_t data_bytes) {
  std::memcpy(p, "RIFF", 4);
  put32(p + 4, data_bytes + (wav_header_bytes - 8));
  std::memcpy(p + 8, "WAVEfmt ", 8);
  put32(p + 16, 16);  // size of the format part
  put16(p + 20, pcm_format);
  put16(p + 22, FC14_CHANNELS);
  put32(p + 24, FC14_SAMPLE_RATE);
  put32(p + 28, FC14_SAMPLE_RATE * FC14_FRAME_BYTES);
  put16(p + 32, FC14_FRAME_BYTES);
  put16(p + 34, bits_per_sample);
  std::memcpy(p + 36, "data", 4);
  put32(p + 40, data_bytes);
}

}  // namespace

WavExport::Start WavExport::begin(std::span<const std::uint8_t> image, std::uint32_t entry,
                                  int stereo_percent) {
  end();
  fc14_result r = fc14_open_memory(image.data(), image.size(), &module_);
  std::uint64_t ticks = 0;
  if (r == FC14_OK) r = fc14_start_at(module_, entry);
  if (r == FC14_OK) r = fc14_set_stereo(module_, stereo_percent);
  if (r == FC14_OK) r = fc14_length_ticks(module_, 1, &ticks);
  const bool too_long = ticks * FC14_TICK_FRAMES * FC14_FRAME_BYTES > max_data_bytes;
  if (r != FC14_OK || too_long) {
    end();
    return too_long ? Start::too_long : Start::refused;
  }
  frames_ = frames_left_ = ticks * FC14_TICK_FRAMES;
  write_header(header_, static_cast<std::uint32_t>(frames_ * FC14_FRAME_BYTES));
  return Start::ready;
}

std::span<const std::uint8_t> WavExport::next(std::uint32_t max_frames) {
  if (module_ == nullptr) return {};
  const auto n = static_cast<std::size_t>(
      std::min<std::uint64_t>({frames_left_, max_frames, piece_frames}));
  fc14_render(module_, piece_, n);
  frames_left_ -= n;
  return {piece_, n * FC14_FRAME_BYTES};
}

std::uint64_t WavExport::total_bytes() const {
  return wav_header_bytes + frames_ * FC14_FRAME_BYTES;
}

void WavExport::end() {
  fc14_close(module_);
  module_ = nullptr;
  frames_ = frames_left_ = 0;
}

}  // namespace web
