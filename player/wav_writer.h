// A small checked writer of 16-bit stereo WAV files (44,100 Hz unless another rate is given), to a
// named file or to standard output. The data size is declared up front so that the header is right
// on a pipe too; the writer reports the first failed write and any shortfall against the declared
// size. A named file appears under its name only once it is whole (see platform/part_file.h).
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "fc14/fc14.h"
#include "platform/part_file.h"

namespace player {

constexpr std::uint32_t wav_rate = FC14_SAMPLE_RATE;
constexpr std::uint16_t wav_channels = FC14_CHANNELS;
constexpr std::uint32_t wav_frame_bytes = FC14_FRAME_BYTES;  // one frame: a stereo sample
constexpr std::uint16_t wav_bits = wav_frame_bytes / wav_channels * 8;
constexpr std::uint32_t wav_header_bytes = 44;
// Largest data part a RIFF size field can describe.
constexpr std::uint32_t wav_max_data_bytes = 0xFFFF'FFFFu - (wav_header_bytes - 8);

// The canonical 44-byte header (RIFF, "fmt " for integer PCM, "data") for `data_bytes` of PCM.
std::array<std::uint8_t, wav_header_bytes> wav_header(std::uint32_t data_bytes,
                                                      std::uint32_t rate = wav_rate);

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // Opens `path` ("-" is standard output) and writes the header for `data_bytes` of PCM.
  bool open(const std::string& path, std::uint32_t data_bytes, std::uint32_t rate = wav_rate);
  bool write(std::span<const std::uint8_t> pcm);  // little-endian samples, left first
  // Flushes and closes, then puts a named file in place; false, with no file left under the
  // name, if any write failed or the data did not match the declared size.
  bool close();
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what);
  std::FILE* file_ = nullptr;
  bool owns_file_ = false;
  std::unique_ptr<platform::PartFile> part_;  // a named file while it is written
  std::string path_;
  std::uint32_t declared_ = 0;
  std::uint64_t written_ = 0;
  std::string error_;
};

}  // namespace player
