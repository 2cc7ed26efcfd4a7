// The movie's sound stream: the intro's 16-bit stereo PCM, gathered into whole codec frames and
// encoded as they fill, sample n at n / 44,100 s from 0. FLAC in .mkv keeps every sample; AAC in
// .mp4 gets the samples as floats through libswresample. Main thread.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/intro_capture/encoded_stream.h"
#include "tools/intro_capture/movie_settings.h"

struct SwrContext;

namespace capture {

class SoundEncoder {
 public:
  SoundEncoder() = default;
  ~SoundEncoder();
  SoundEncoder(const SoundEncoder&) = delete;
  SoundEncoder& operator=(const SoundEncoder&) = delete;

  // Adds the stream to `container` and opens its encoder. False with a reason.
  bool open(AVFormatContext* container, const MovieSettings& settings, std::string& error);

  // Takes the next PCM bytes (whole stereo samples). 0, or an AVERROR code.
  int write(AVFormatContext* container, std::span<const std::uint8_t> pcm);
  // Encodes what is gathered as a shorter last frame and what the encoder still holds.
  int finish(AVFormatContext* container);

 private:
  int encode_gathered(AVFormatContext* container);

  EncodedStream stream_;
  AVFrame* frame_ = nullptr;
  SwrContext* convert_ = nullptr;
  std::vector<std::uint8_t> gathered_;  // PCM for the coming frame, up to frame_size samples
  std::int64_t next_sample_ = 0;
};

}  // namespace capture
