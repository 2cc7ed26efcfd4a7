// Saving the player page's module as a WAV file: a second handle of the C library renders it
// offline, one pass from the chosen start entry with the chosen stereo narrowing, rate and
// interpolation, as `fcplay --wav` does with --from, --stereo, --rate and --interpolation, behind
// fcplay's WAV header (its formatting, compiled in).
// The page takes the file piece by piece so that it stays responsive. Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "fc14/fc14.h"
#include "player/wav_writer.h"

namespace web {

class WavExport {
 public:
  WavExport() = default;
  WavExport(const WavExport&) = delete;
  WavExport& operator=(const WavExport&) = delete;
  ~WavExport() { end(); }

  enum class Start { ready, too_long, refused };
  // Opens the export of `image` (a module the library opened before): too_long when one pass is
  // more sound than one WAV file can hold; refused if the library refuses after all.
  Start begin(std::span<const std::uint8_t> image, std::uint32_t entry, int stereo_percent,
              std::uint32_t rate = FC14_SAMPLE_RATE,
              fc14_interpolation interpolation = FC14_INTERPOLATION_EXACT);
  // The header, then the sound: the next piece of at most `max_frames` frames; empty at the end.
  std::span<const std::uint8_t> header() const { return header_; }
  std::span<const std::uint8_t> next(std::uint32_t max_frames);
  std::uint64_t total_bytes() const;  // header and sound
  void end();

 private:
  static constexpr std::uint32_t piece_frames = FC14_SAMPLE_RATE;  // a second at 44,100 Hz

  fc14_module* module_ = nullptr;
  std::uint64_t frames_ = 0;       // of the whole sound
  std::uint64_t frames_left_ = 0;
  std::array<std::uint8_t, player::wav_header_bytes> header_{};
  alignas(8) std::uint8_t piece_[piece_frames * FC14_FRAME_BYTES] = {};
};

}  // namespace web
