// What a movie file is made of: its container, chosen by the file's extension (.mp4 for uploads
// and party screens, .mkv lossless for archives), its frame size, frame rate and length, checked
// as the command line gives them. The codecs follow the container: H.264 (yuv420p) and AAC in
// .mp4; lossless H.264 in RGB and FLAC in .mkv. Main thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/sound_format.h"
#include "tools/intro_capture/picture_layout.h"

namespace capture {

enum class Container { mp4, mkv };

struct MovieSettings {
  Container container = Container::mp4;
  int width = 1920, height = 1080;
  int fps = 60;
};

// The intro's sound as the encoders take it: the one sound format (platform/sound_format.h). In
// the movie's code a frame is a picture, so the sound counts stereo samples.
constexpr int sound_rate = static_cast<int>(platform::sound_rate);
constexpr int sound_channels = static_cast<int>(platform::sound_channels);
constexpr int sound_sample_bytes = static_cast<int>(platform::sound_frame_bytes);

constexpr int max_fps = 240;
constexpr double max_seconds = 1e6;

// The container that a file name's extension asks for (.mp4 or .mkv, in any case), if any.
std::optional<Container> container_for(const std::string& path);

// Sound samples that run beside `frames` frames at `fps`, to the nearest sample.
std::uint64_t sound_samples_for(std::uint64_t frames, int fps);

// A movie as the command line asks for it, checked by movie_request.
struct MovieArguments {
  std::string out;
  double seconds = 0;
  std::string size = "1920x1080";
  int fps = 60;
  bool fit = false;
};

struct MovieRequest {
  std::string out;
  MovieSettings settings;
  Scaling scaling = Scaling::whole_factor;
  std::uint64_t frames = 0;  // movie frame k is the intro's frame k, shown at (k - 1) / fps s
};

// The movie the arguments ask for, or nothing with a one-line reason.
std::optional<MovieRequest> movie_request(const MovieArguments& arguments, std::string& error);

}  // namespace capture
