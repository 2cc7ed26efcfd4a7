// WAV header layout and the checked file writes behind WavWriter.
#include "player/wav_writer.h"

#include <cerrno>
#include <cstring>

#include "platform/open_file.h"

namespace player {

namespace {
// Writes a WAV in one forward pass: open() writes the header from the declared size, write()
// appends samples and counts them, and close() compares the count and commits a named file. The
// first failure stays in error_, which stops later writes and the commit. Without close(), the
// destructor closes an owned file but commits nothing.
void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
// Lowest byte first on any host: 44,100 (0xAC44) becomes 44 AC 00 00.
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
}  // namespace

std::array<std::uint8_t, wav_header_bytes> wav_header(std::uint32_t data_bytes,
                                                      std::uint32_t rate) {
  std::array<std::uint8_t, wav_header_bytes> h{};
  std::uint8_t* p = h.data();
  std::memcpy(p, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 1000 bytes of sound give 1036. The limit
  // checked in open() keeps this sum from wrapping.
  put32(p + 4, data_bytes + (wav_header_bytes - 8));
  std::memcpy(p + 8, "WAVEfmt ", 8);
  put32(p + 16, 16);  // size of the format part
  put16(p + 20, 1);   // integer PCM
  put16(p + 22, wav_channels);
  put32(p + 24, rate);
  put32(p + 28, rate * wav_frame_bytes);
  put16(p + 32, static_cast<std::uint16_t>(wav_frame_bytes));
  put16(p + 34, wav_bits);
  std::memcpy(p + 36, "data", 4);
  put32(p + 40, data_bytes);
  return h;
}

WavWriter::~WavWriter() {
  if (file_ != nullptr && owns_file_) std::fclose(file_);
}

bool WavWriter::fail(const std::string& what) {
  if (error_.empty()) error_ = path_ + ": " + what + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
  return false;
}

bool WavWriter::open(const std::string& path, std::uint32_t data_bytes, std::uint32_t rate) {
  path_ = path == "-" ? "standard output" : path;
  if (data_bytes > wav_max_data_bytes) return fail("too much sound for one WAV file");
  // Cleared so that fail() does not append the text of an earlier, unrelated error.
  errno = 0;
  if (path == "-") {
    file_ = stdout;
    owns_file_ = false;
  } else {
    part_ = std::make_unique<platform::PartFile>(path);
    file_ = platform::open_file(part_->path(), "wb");
    owns_file_ = true;
  }
  if (file_ == nullptr) return fail("cannot open for writing");
  declared_ = data_bytes;
  const auto header = wav_header(data_bytes, rate);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size())
    return fail("cannot write the header");
  return true;
}

bool WavWriter::write(std::span<const std::uint8_t> pcm) {
  if (file_ == nullptr) return fail("not open");
  if (!error_.empty()) return false;
  errno = 0;
  if (std::fwrite(pcm.data(), 1, pcm.size(), file_) != pcm.size()) return fail("write failed");
  written_ += pcm.size();
  return true;
}

bool WavWriter::close() {
  if (file_ == nullptr) return fail("not open");
  errno = 0;
  // Standard output is not closed here, so this flush is what brings out its buffered write
  // errors.
  bool ok = std::fflush(file_) == 0;
  if (owns_file_ && std::fclose(file_) != 0) ok = false;
  // fclose ends the stream even when it fails, so the destructor must not close it again.
  file_ = nullptr;
  if (!ok) fail("write failed");
  // A surplus fails as well as a shortfall, since the header already states the declared size.
  if (error_.empty() && written_ != declared_) {
    errno = 0;
    fail("wrote " + std::to_string(written_) + " bytes of sound, declared " +
         std::to_string(declared_));
  }
  std::string reason;
  // Committed only after the file is closed and without error, so a partial file never takes the
  // name.
  if (error_.empty() && part_ != nullptr && !part_->commit(reason)) {
    // commit() gives its own reason, so no errno text is added.
    errno = 0;
    fail("cannot put the file in place: " + reason);
  }
  part_.reset();  // removes a file that was not put in place
  return error_.empty();
}

}  // namespace player
