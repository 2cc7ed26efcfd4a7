// One encoder feeding one stream of a movie container: the codec's context, the stream, and the
// step both encoders share (send a frame, write every packet the codec gives back, in the
// stream's time base). FFmpeg's libraries; main thread.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>

namespace capture {

struct EncodedStream {
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  const char* name = "";  // the encoder's

  EncodedStream() = default;
  ~EncodedStream() { avcodec_free_context(&codec); }
  EncodedStream(const EncodedStream&) = delete;
  EncodedStream& operator=(const EncodedStream&) = delete;
};

// Finds the encoder `name` and adds a stream for it to `container`. False with a reason.
bool add_encoded_stream(AVFormatContext* container, const char* name, EncodedStream& s,
                        std::string& error);

// Opens the encoder set up in s.codec (with `options`, which must all be used) and copies its
// parameters to the stream. False with a reason.
bool open_encoded_stream(EncodedStream& s, AVDictionary** options, std::string& error);

// Sends `frame` (null: the end, which drains the encoder) and writes the packets it gives back.
// 0, or an AVERROR code.
int encode_into(AVFormatContext* container, EncodedStream& s, const AVFrame* frame);

// FFmpeg's text for an AVERROR code.
std::string error_text(int code);

}  // namespace capture
