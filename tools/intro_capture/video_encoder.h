// The movie's picture stream: frames of movie pixels (frame_scaler.h) encoded one by one, frame k
// shown at k / fps s from 0. In .mkv lossless H.264 keeps the RGB pixels exactly; in .mp4
// libswscale turns them into BT.709 yuv420p for H.264 at a quality that keeps single pixels
// apart. Main thread (the encoder runs threads of its own).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/intro_capture/encoded_stream.h"
#include "tools/intro_capture/movie_settings.h"

struct SwsContext;

namespace capture {

class VideoEncoder {
 public:
  VideoEncoder() = default;
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Adds the stream to `container` and opens its encoder. False with a reason.
  bool open(AVFormatContext* container, const MovieSettings& settings, std::string& error);

  // Where the next frame's movie pixels go (null when out of memory); rows `stride()` bytes apart.
  std::uint8_t* pixels();
  std::size_t stride() const;
  // Encodes the frame filled in through pixels(). 0, or an AVERROR code.
  int write_frame(AVFormatContext* container);
  // Encodes what the encoder still holds. 0, or an AVERROR code.
  int finish(AVFormatContext* container);

 private:
  EncodedStream stream_;
  AVFrame* picture_ = nullptr;    // movie pixels
  AVFrame* converted_ = nullptr;  // what H.264 takes; null when the encoder takes movie pixels
  SwsContext* convert_ = nullptr;
  std::int64_t next_frame_ = 0;
};

}  // namespace capture
