// fcplay --out where there is no libsndfile (Windows, where Debian has none), in place of
// sound_file_writer.cpp: no formats, so --out is refused with one line that points to --wav,
// which writes the same WAV bytes as everywhere.
#include "tools/fcplay/sound_file_writer.h"

namespace fcplay {

std::vector<OutFormat> out_formats() { return {}; }

std::optional<OutFormat> out_format_for(const std::string&) { return std::nullopt; }

std::string out_format_list() { return "none on Windows (--wav OUT.wav renders a WAV file)"; }

bool is_wav_file(const OutFormat&) { return true; }

SoundFileWriter::~SoundFileWriter() = default;

bool SoundFileWriter::fail(const std::string& what) {
  if (error_.empty()) error_ = path_ + ": " + what;
  return false;
}

bool SoundFileWriter::open(const std::string& path, const OutFormat&, std::uint32_t) {
  path_ = path;
  return fail("no sound file formats on Windows");
}

bool SoundFileWriter::write(std::span<const std::uint8_t>) { return false; }

bool SoundFileWriter::close() { return false; }

}  // namespace fcplay
