// The movie container and its two streams (see movie_file.h). Write errors of the file (a full
// disk, a file grown past its limit) surface on the next packet written or at the end.
#include "tools/intro_capture/movie_file.h"

namespace capture {

MovieFile::~MovieFile() { close(); }

void MovieFile::close() {
  if (container_ == nullptr) return;
  if (container_->pb != nullptr) avio_closep(&container_->pb);
  avformat_free_context(container_);
  container_ = nullptr;
}

bool MovieFile::check(int code, std::string& error) {
  if (code >= 0 && container_->pb != nullptr && container_->pb->error < 0)
    code = container_->pb->error;
  if (code >= 0) return true;
  error = error_text(code);
  return false;
}

bool MovieFile::open(const std::string& path, const MovieSettings& settings, std::string& error) {
  // FFmpeg's own messages stay quiet: every failure comes back as one line of ours.
  av_log_set_level(AV_LOG_QUIET);
  const bool mp4 = settings.container == Container::mp4;
  const int e = avformat_alloc_output_context2(&container_, nullptr, mp4 ? "mp4" : "matroska",
                                               path.c_str());
  if (e < 0) {
    error = "cannot make the container: " + error_text(e);
    return false;
  }
  if (!video_.open(container_, settings, error) || !sound_.open(container_, settings, error))
    return false;
  if (!check(avio_open(&container_->pb, path.c_str(), AVIO_FLAG_WRITE), error)) return false;
  AVDictionary* options = nullptr;
  // The index goes before the media once all is written, so playback can start while loading.
  if (mp4) av_dict_set(&options, "movflags", "+faststart", 0);
  const bool ok = check(avformat_write_header(container_, &options), error);
  av_dict_free(&options);
  return ok;
}

bool MovieFile::write_frame(std::string& error) {
  return check(video_.write_frame(container_), error);
}

bool MovieFile::write_sound(std::span<const std::uint8_t> pcm, std::string& error) {
  return check(sound_.write(container_, pcm), error);
}

bool MovieFile::finish(std::string& error) {
  if (!check(video_.finish(container_), error) || !check(sound_.finish(container_), error) ||
      !check(av_write_trailer(container_), error))
    return false;
  avio_flush(container_->pb);
  if (!check(0, error)) return false;
  return check(avio_closep(&container_->pb), error);
}

}  // namespace capture
