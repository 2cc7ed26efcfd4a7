// The formats of fcplay --out and their writer (see sound_file_writer.h).
#include "tools/fcplay/sound_file_writer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <samplerate.h>
#include <sndfile.h>

#include "player/wav_writer.h"

namespace fcplay {

namespace {

// Offers the sound formats the linked libsndfile accepts and writes 16-bit stereo PCM through it.
// The table is filtered by a format check on each query, and both the lookup by extension and the
// printed list use the filtered result. A writer is opened, written to piece by piece and closed;
// the sound goes to a part file, which close puts in place only when no error was recorded. The
// first error stays in error_ and makes later writes fail.
constexpr OutFormat candidates[] = {
    {".wav", "WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, "every sample kept"},
    {".flac", "FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0, "every sample kept"},
    {".ogg", "Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0, "lossy"},
    {".opus", "Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48'000, "lossy, always 48,000 Hz"},
};

SF_INFO stereo_info(const OutFormat& format, std::uint32_t rate) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(rate);
  info.channels = player::wav_channels;
  info.format = format.sndfile_format;
  return info;
}

}  // namespace

std::vector<OutFormat> out_formats() {
  std::vector<OutFormat> formats;
  for (const OutFormat& f : candidates) {
    // A format with a fixed rate is checked at that rate: Opus at 48,000 Hz, the others at the
    // player's rate.
    SF_INFO info = stereo_info(f, f.only_rate != 0 ? f.only_rate : player::wav_rate);
    if (sf_format_check(&info) != 0) formats.push_back(f);
  }
  return formats;
}

std::optional<OutFormat> out_format_for(const std::string& path) {
  const std::string extension = lower_extension(path);
  for (const OutFormat& f : out_formats())
    if (extension == f.extension) return f;
  return std::nullopt;
}

std::string out_format_list() {
  std::string list;
  for (const OutFormat& f : out_formats())
    list += (list.empty() ? "" : ", ") + std::string(f.extension) + " (" + f.name + ")";
  return list;
}

bool is_wav_file(const OutFormat& format) {
  // The major type and the sample encoding share one integer, so the mask drops the encoding
  // before comparing.
  return (format.sndfile_format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV;
}

SoundFileWriter::~SoundFileWriter() {
  if (file_ != nullptr) sf_close(file_);  // before the part file is removed
}

bool SoundFileWriter::fail(const std::string& what) {
  if (error_.empty()) error_ = path_ + ": " + what;
  return false;
}

std::string SoundFileWriter::write_failure() const {
  // Relies on the caller setting errno to 0 before the library call; an old value would be
  // reported as the reason.
  if (errno != 0) return std::strerror(errno);
  return sf_strerror(file_);
}

bool SoundFileWriter::open(const std::string& path, const OutFormat& format, std::uint32_t rate) {
  path_ = path;
  SF_INFO info = stereo_info(format, rate);
  part_ = std::make_unique<platform::PartFile>(path);
  errno = 0;
  file_ = sf_open(part_->path().c_str(), SFM_WRITE, &info);
  if (file_ == nullptr)
    return fail("cannot open for writing: " +
                std::string(errno != 0 ? std::strerror(errno) : sf_strerror(nullptr)));
  return true;
}

bool SoundFileWriter::write(std::span<const std::uint8_t> pcm) {
  if (file_ == nullptr) return fail("not open");
  if (!error_.empty()) return false;
  const std::size_t frames = pcm.size() / player::wav_frame_bytes;
  samples_.resize(frames * player::wav_channels);
  // Joins low byte and high byte whatever the host's byte order: 0x00 0x80 becomes 0x8000, which
  // is -32768 as a short.
  for (std::size_t k = 0; k < samples_.size(); ++k)
    samples_[k] = static_cast<short>(static_cast<std::uint16_t>(pcm[2 * k] | pcm[2 * k + 1] << 8));
  errno = 0;
  if (sf_writef_short(file_, samples_.data(), static_cast<sf_count_t>(frames)) !=
      static_cast<sf_count_t>(frames))
    return fail("write failed: " + write_failure());
  return true;
}

bool SoundFileWriter::close() {
  if (file_ == nullptr) return fail("not open");
  errno = 0;
  const int e = sf_close(file_);
  // Saved at once, because later calls may change errno.
  const int system_error = errno;
  // The handle is gone even when sf_close reports an error, so the destructor must not close it
  // again.
  file_ = nullptr;
  if (e != 0)
    fail("cannot finish the file: " +
         std::string(system_error != 0 ? std::strerror(system_error) : sf_error_number(e)));
  std::string reason;
  if (error_.empty() && part_ != nullptr && !part_->commit(reason))
    fail("cannot put the file in place: " + reason);
  part_.reset();  // removes a file that was not put in place
  return error_.empty();
}

}  // namespace fcplay
