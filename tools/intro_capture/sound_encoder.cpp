// The sound stream's encoders and their settings (see sound_encoder.h).
#include "tools/intro_capture/sound_encoder.h"

#include <algorithm>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace capture {

namespace {
// Cuts PCM of any length into frames of the codec's size, converts them to the encoder's sample
// format and encodes them into the container. open comes first, as the frame size is read from the
// opened encoder. write gathers bytes and passes each full frame to encode_gathered; finish sends
// the shorter remainder, then drains the encoder, so it comes last. The gathered bytes and the
// running sample number carry over between calls.
constexpr std::int64_t aac_bit_rate = 192'000;
}

SoundEncoder::~SoundEncoder() {
  swr_free(&convert_);
  av_frame_free(&frame_);
}

bool SoundEncoder::open(AVFormatContext* container, const MovieSettings& settings,
                        std::string& error) {
  const bool lossless = settings.container == Container::mkv;
  if (!add_encoded_stream(container, lossless ? "flac" : "aac", stream_, error)) return false;
  AVCodecContext* c = stream_.codec;
  AVChannelLayout stereo{};
  av_channel_layout_default(&stereo, sound_channels);
  c->sample_rate = sound_rate;
  c->time_base = AVRational{1, sound_rate};
  c->sample_fmt = lossless ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
  if (!lossless) c->bit_rate = aac_bit_rate;
  int e = av_channel_layout_copy(&c->ch_layout, &stereo);
  if (e < 0 || !open_encoded_stream(stream_, nullptr, error)) {
    if (e < 0) error = "out of memory";
    return false;
  }

  frame_ = av_frame_alloc();
  if (frame_ != nullptr) {
    frame_->format = c->sample_fmt;
    frame_->sample_rate = sound_rate;
    // The buffer is made for a full frame, the most that is ever gathered.
    frame_->nb_samples = c->frame_size;
    e = av_channel_layout_copy(&frame_->ch_layout, &stereo);
    if (e >= 0) e = av_frame_get_buffer(frame_, 0);
  }
  // Rate and layout are equal on both sides, so only the sample format changes and the sample
  // count stays the same.
  if (e >= 0)
    e = swr_alloc_set_opts2(&convert_, &stereo, c->sample_fmt, sound_rate, &stereo,
                            AV_SAMPLE_FMT_S16, sound_rate, 0, nullptr);
  if (e >= 0) e = swr_init(convert_);
  // Set last, because the converter's success would otherwise hide the failed allocation.
  if (frame_ == nullptr) e = AVERROR(ENOMEM);
  if (e < 0) {
    error = "cannot prepare the sound frames: " + error_text(e);
    return false;
  }
  gathered_.reserve(static_cast<std::size_t>(c->frame_size) * sound_sample_bytes);
  return true;
}

int SoundEncoder::write(AVFormatContext* container, std::span<const std::uint8_t> pcm) {
  const std::size_t frame_bytes = static_cast<std::size_t>(stream_.codec->frame_size) *
                                  sound_sample_bytes;
  while (!pcm.empty()) {
    const std::size_t take = std::min(pcm.size(), frame_bytes - gathered_.size());
    gathered_.insert(gathered_.end(), pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(take));
    pcm = pcm.subspan(take);
    // Sent as soon as it is full, so the next pass has room and `take` is never 0. With frames of
    // 1,024 samples (4,096 bytes), 5,000 bytes send one frame and leave 904 gathered.
    if (gathered_.size() == frame_bytes) {
      if (const int e = encode_gathered(container); e < 0) return e;
    }
  }
  return 0;
}

int SoundEncoder::encode_gathered(AVFormatContext* container) {
  const int samples = static_cast<int>(gathered_.size() / sound_sample_bytes);
  // The encoder may still hold the previous frame's buffer, which must not be overwritten.
  int e = av_frame_make_writable(frame_);
  if (e < 0) return e;
  const std::uint8_t* in = gathered_.data();
  e = swr_convert(convert_, frame_->data, samples, &in, samples);
  if (e < 0) return e;
  frame_->nb_samples = samples;
  // Counted in samples, to match the time base of 1 / sound_rate.
  frame_->pts = next_sample_;
  next_sample_ += samples;
  gathered_.clear();
  return encode_into(container, stream_, frame_);
}

int SoundEncoder::finish(AVFormatContext* container) {
  if (!gathered_.empty()) {
    if (const int e = encode_gathered(container); e < 0) return e;
  }
  return encode_into(container, stream_, nullptr);
}

}  // namespace capture
