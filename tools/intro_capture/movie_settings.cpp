// The container a movie file's name asks for, and the checks of a movie's arguments (see
// movie_settings.h).
#include "tools/intro_capture/movie_settings.h"

#include <cctype>
#include <cmath>
#include <filesystem>

namespace capture {

// Turns the command line's values into a movie ready to encode, or into one line saying what is
// wrong. movie_request checks the name's extension, the size, the frame rate and the length in
// that order and stops at the first failure. sound_samples_for is separate arithmetic, matching a
// length of sound to a number of frames.
std::optional<Container> container_for(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".mp4") return Container::mp4;
  if (extension == ".mkv") return Container::mkv;
  return std::nullopt;
}

std::uint64_t sound_samples_for(std::uint64_t frames, int fps) {
  const auto rate = static_cast<std::uint64_t>(sound_rate);
  const auto f = static_cast<std::uint64_t>(fps);
  // Adding half the divisor rounds to nearest: one frame at 24 fps is 44,112 / 24 = 1,838 samples,
  // not 1,837. `fps` must not be 0.
  return (frames * rate + f / 2) / f;
}

std::optional<MovieRequest> movie_request(const MovieArguments& a, std::string& error) {
  MovieRequest r;
  r.out = a.out;
  const std::optional<Container> container = container_for(a.out);
  if (!container) {
    error = "--video " + a.out + ": the name must end in .mp4 or .mkv";
    return std::nullopt;
  }
  r.settings.container = *container;
  if (!parse_movie_size(a.size, r.settings.width, r.settings.height, error)) return std::nullopt;
  if (a.fps < 1 || a.fps > max_fps) {
    error = "--fps takes a whole number of frames a second from 1 to " + std::to_string(max_fps);
    return std::nullopt;
  }
  r.settings.fps = a.fps;
  r.scaling = a.fit ? Scaling::fit : Scaling::whole_factor;
  const double frames = std::round(a.seconds * a.fps);
  // Both comparisons are negated so that NaN, which fails every comparison, is refused too.
  if (!(a.seconds <= max_seconds) || !(frames >= 1)) {
    error = "--seconds takes a length of at least one frame and at most 1000000 s";
    return std::nullopt;
  }
  r.frames = static_cast<std::uint64_t>(frames);
  return r;
}

}  // namespace capture
