// fcplay --out where there is no libsndfile (Windows, where Debian has none), in place of
// sound_file_writer.cpp: WAV alone, which the commands write with the player's own WAV writer as
// everywhere; any other extension is refused with one line that says so.
#include "tools/fcplay/sound_file_writer.h"

namespace fcplay {

std::vector<OutFormat> out_formats() { return {{".wav", "WAV", 0, 0, "every sample kept"}}; }

std::optional<OutFormat> out_format_for(const std::string& path) {
  if (lower_extension(path) == ".wav") return out_formats().front();
  return std::nullopt;
}

std::string out_format_list() { return ".wav (WAV) only, in this build"; }

bool is_wav_file(const OutFormat&) { return true; }

SoundFileWriter::~SoundFileWriter() = default;

bool SoundFileWriter::fail(const std::string& what) {
  if (error_.empty()) error_ = path_ + ": " + what;
  return false;
}

bool SoundFileWriter::open(const std::string& path, const OutFormat&, std::uint32_t) {
  path_ = path;
  return fail("this build writes WAV files only");
}

bool SoundFileWriter::write(std::span<const std::uint8_t>) { return false; }

bool SoundFileWriter::close() { return false; }

}  // namespace fcplay
