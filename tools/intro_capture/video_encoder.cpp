// The picture stream's encoders and their settings (see video_encoder.h).
#include "tools/intro_capture/video_encoder.h"

#include <algorithm>
#include <thread>

extern "C" {
#include <libswscale/swscale.h>
}

namespace capture {

namespace {

constexpr AVPixelFormat movie_pixels = AV_PIX_FMT_BGR0;  // bytes blue, green, red, 0

// H.264 for uploads and party screens: at CRF 16 the tunnel's lone pixels stay apart from the
// black between them; the "veryfast" preset spends little time on a 1080p frame.
constexpr const char* h264_preset = "veryfast";
constexpr const char* h264_crf = "16";
// Lossless H.264 in RGB (quantiser 0) for archives: "superfast" makes half the file of the
// fastest preset at little more cost; "veryfast" makes it no smaller.
constexpr const char* lossless_preset = "superfast";
// Each frame thread of the encoder holds frames of its own (about 20 MB at 1080p), so memory
// follows the thread count; one per core, at most this many.
constexpr unsigned max_encoder_threads = 4;

AVFrame* make_frame(AVPixelFormat format, int width, int height) {
  AVFrame* frame = av_frame_alloc();
  if (frame == nullptr) return nullptr;
  frame->format = format;
  frame->width = width;
  frame->height = height;
  if (av_frame_get_buffer(frame, 0) < 0) av_frame_free(&frame);
  return frame;
}

}  // namespace

VideoEncoder::~VideoEncoder() {
  sws_freeContext(convert_);
  av_frame_free(&converted_);
  av_frame_free(&picture_);
}

bool VideoEncoder::open(AVFormatContext* container, const MovieSettings& settings,
                        std::string& error) {
  const bool lossless = settings.container == Container::mkv;
  if (!add_encoded_stream(container, lossless ? "libx264rgb" : "libx264", stream_, error))
    return false;
  AVCodecContext* c = stream_.codec;
  c->width = settings.width;
  c->height = settings.height;
  c->time_base = AVRational{1, settings.fps};
  c->framerate = AVRational{settings.fps, 1};
  c->sample_aspect_ratio = AVRational{1, 1};
  c->thread_count = static_cast<int>(
      std::clamp(std::thread::hardware_concurrency(), 1u, max_encoder_threads));
  AVDictionary* options = nullptr;
  if (lossless) {
    c->pix_fmt = movie_pixels;
    av_dict_set(&options, "preset", lossless_preset, 0);
    av_dict_set(&options, "qp", "0", 0);
  } else {
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    av_dict_set(&options, "preset", h264_preset, 0);
    av_dict_set(&options, "crf", h264_crf, 0);
    av_dict_set(&options, "profile", "high", 0);
    // No B-frames: the encoder holds fewer frames (about 200 MB resident at 1080p instead of 280)
    // and takes a tenth less time, for a file about a quarter larger.
    c->max_b_frames = 0;
  }
  const bool opened = open_encoded_stream(stream_, &options, error);
  av_dict_free(&options);
  if (!opened) return false;
  stream_.stream->avg_frame_rate = c->framerate;
  stream_.stream->r_frame_rate = c->framerate;

  picture_ = make_frame(movie_pixels, settings.width, settings.height);
  if (!lossless) {
    converted_ = make_frame(c->pix_fmt, settings.width, settings.height);
    // Each chroma sample from one pixel, not a blend of its neighbours: at a whole factor of 2
    // or more it is the very source pixel's, so the coloured points do not bleed into the black.
    convert_ = sws_getContext(settings.width, settings.height, movie_pixels, settings.width,
                              settings.height, c->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    if (convert_ != nullptr) {
      // Full-range RGB in, limited-range BT.709 out, as the stream is tagged.
      const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
      sws_setColorspaceDetails(convert_, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }
  }
  if (picture_ == nullptr || (!lossless && (converted_ == nullptr || convert_ == nullptr))) {
    error = "out of memory";
    return false;
  }
  return true;
}

std::uint8_t* VideoEncoder::pixels() {
  // The encoder may still hold the last frame sent; it then gets a buffer of its own.
  if (av_frame_make_writable(picture_) < 0) return nullptr;
  return picture_->data[0];
}

std::size_t VideoEncoder::stride() const { return static_cast<std::size_t>(picture_->linesize[0]); }

int VideoEncoder::write_frame(AVFormatContext* container) {
  AVFrame* frame = picture_;
  if (converted_ != nullptr) {
    int e = av_frame_make_writable(converted_);
    if (e >= 0) e = sws_scale_frame(convert_, converted_, picture_);
    if (e < 0) return e;
    frame = converted_;
  }
  frame->pts = next_frame_++;
  return encode_into(container, stream_, frame);
}

int VideoEncoder::finish(AVFormatContext* container) {
  return encode_into(container, stream_, nullptr);
}

}  // namespace capture
