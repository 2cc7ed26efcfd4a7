// fcplay --out: the render written through libsndfile in the format its file name's extension
// chooses, at the render's rate. WAV and FLAC keep the 16-bit samples exactly; Ogg Vorbis and
// Opus are lossy, and Opus, which libsndfile writes only at 48 kHz, needs the render made at that
// rate. Which formats are offered is asked of the libsndfile at hand, so a build without one
// leaves it out of the list (and a build with no libsndfile, on Windows, offers WAV alone). A WAV
// file is written by the player's WAV writer (player/wav_writer.h), the same bytes libsndfile
// writes; this writer takes the others. The file appears under its name only once it is whole
// (see platform/part_file.h). Main thread.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/part_file.h"
#include "tools/fcplay/file_extension.h"

// libsndfile's handle, as its header names it; only the writer's own file includes the header, so
// that a build without the library (Windows) still compiles the commands.
typedef struct sf_private_tag SNDFILE;

namespace fcplay {

struct OutFormat {
  const char* extension;  // with its dot, lower case
  const char* name;
  int sndfile_format;  // SF_FORMAT_* major | subtype
  std::uint32_t only_rate;  // the one rate the format takes, or 0 for any
  const char* note;  // what the help says of it, e.g. "every sample kept"
};

// The formats this libsndfile writes in stereo (at 44,100 Hz or their only rate), in the order the
// list shows them.
std::vector<OutFormat> out_formats();
// The format `path` names by its extension (any case), if any.
std::optional<OutFormat> out_format_for(const std::string& path);
// ".wav (WAV), .flac (FLAC), ..."
std::string out_format_list();
// True when `format` writes a WAV file, which holds at most wav_max_data_bytes of sound.
bool is_wav_file(const OutFormat& format);

class SoundFileWriter {
 public:
  SoundFileWriter() = default;
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;
  ~SoundFileWriter();

  // Creates `path` (replacing it) for 16-bit stereo at `rate` in `format`.
  bool open(const std::string& path, const OutFormat& format, std::uint32_t rate);
  bool write(std::span<const std::uint8_t> pcm);  // little-endian samples, left first
  // Finishes the file and puts it in place; false, with no file left under the name, if any
  // write failed or the encoder could not finish.
  bool close();
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what);
  // Why a write or the finish failed: the system's reason when there is one, libsndfile's else.
  std::string write_failure() const;
  SNDFILE* file_ = nullptr;
  std::unique_ptr<platform::PartFile> part_;
  std::string path_;
  std::string error_;
  std::vector<short> samples_;  // the current piece in host order
};

}  // namespace fcplay
