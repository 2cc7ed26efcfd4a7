// One movie file being written: the container (MP4 with its index at the front, or Matroska)
// with its picture and sound streams, opened at a path, fed frames and PCM in time order, then
// finished; a file not finished is closed and left as it is (the caller removes it). Main thread.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "tools/intro_capture/movie_settings.h"
#include "tools/intro_capture/sound_encoder.h"
#include "tools/intro_capture/video_encoder.h"

namespace capture {

class MovieFile {
 public:
  MovieFile() = default;
  ~MovieFile();
  MovieFile(const MovieFile&) = delete;
  MovieFile& operator=(const MovieFile&) = delete;

  // Creates the file at `path` and writes its header. False with a reason (no file name in it).
  bool open(const std::string& path, const MovieSettings& settings, std::string& error);

  // The next frame's movie pixels, rows `stride()` bytes apart; null when out of memory.
  std::uint8_t* frame_pixels() { return video_.pixels(); }
  std::size_t stride() const { return video_.stride(); }
  bool write_frame(std::string& error);
  bool write_sound(std::span<const std::uint8_t> pcm, std::string& error);
  // Drains the encoders, writes the index and closes the file.
  bool finish(std::string& error);

 private:
  bool check(int code, std::string& error);
  void close();

  AVFormatContext* container_ = nullptr;
  VideoEncoder video_;
  SoundEncoder sound_;
};

}  // namespace capture
