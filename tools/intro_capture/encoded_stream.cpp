// The encoder steps both streams of a movie share (see encoded_stream.h).
#include "tools/intro_capture/encoded_stream.h"

namespace capture {

// Takes an encoder from lookup to written packets. The first step makes the codec context and the
// container's stream, the caller then fills in the settings, and the second step opens the codec
// and describes it to the stream. The container's header has to be written before frames are sent.
// EncodedStream frees the context, while the stream belongs to the container.
bool add_encoded_stream(AVFormatContext* container, const char* name, EncodedStream& s,
                        std::string& error) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(name);
  if (encoder == nullptr) {
    error = std::string("this FFmpeg has no ") + name + " encoder";
    return false;
  }
  s.name = name;
  s.codec = avcodec_alloc_context3(encoder);
  s.stream = avformat_new_stream(container, nullptr);
  if (s.codec == nullptr || s.stream == nullptr) {
    error = "out of memory";
    return false;
  }
  // Such containers keep the codec's setup data in their own header, and the encoder must know
  // this before it is opened.
  if ((container->oformat->flags & AVFMT_GLOBALHEADER) != 0)
    s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  return true;
}

bool open_encoded_stream(EncodedStream& s, AVDictionary** options, std::string& error) {
  int e = avcodec_open2(s.codec, s.codec->codec, options);
  // avcodec_open2 leaves the entries it did not use in the dictionary, so a misspelled option
  // fails here instead of being ignored.
  if (e >= 0 && options != nullptr && av_dict_count(*options) != 0)
    e = AVERROR_OPTION_NOT_FOUND;  // a setting this encoder does not know
  if (e >= 0) e = avcodec_parameters_from_context(s.stream->codecpar, s.codec);
  if (e < 0) {
    error = std::string("cannot open the ") + s.name + " encoder: " + error_text(e);
    return false;
  }
  s.stream->time_base = s.codec->time_base;  // a wish; the muxer may choose its own
  return true;
}

int encode_into(AVFormatContext* container, EncodedStream& s, const AVFrame* frame) {
  int e = avcodec_send_frame(s.codec, frame);
  AVPacket* packet = av_packet_alloc();
  if (packet == nullptr) return AVERROR(ENOMEM);
  // One frame may give no packet or several. EAGAIN (more input needed) and EOF (fully drained)
  // both end the loop as success; a failed send skips it.
  while (e >= 0) {
    e = avcodec_receive_packet(s.codec, packet);
    if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) {
      e = 0;
      break;
    }
    if (e < 0) break;
    // With a codec base of 1/60 and a stream base of 1/15360, timestamp 2 becomes 512.
    av_packet_rescale_ts(packet, s.codec->time_base, s.stream->time_base);
    packet->stream_index = s.stream->index;
    e = av_interleaved_write_frame(container, packet);  // takes the packet's data
  }
  av_packet_free(&packet);
  return e;
}

std::string error_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace capture
