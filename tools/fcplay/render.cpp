// The offline render loop over render_half, and whole-file reading of modules.
#include "tools/fcplay/render.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "audio/mixer.h"
#include "tools/fcplay/wav_writer.h"

namespace fcplay {

namespace {
// No module file the replayer could hold comes anywhere near this.
constexpr std::uintmax_t max_module_file_bytes = 64u << 20;
}  // namespace

std::uint64_t samples_for_seconds(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds > 1e9) seconds = 1e9;  // far beyond what one WAV file holds
  return static_cast<std::uint64_t>(std::llround(seconds * wav_rate));
}

replayer::LoadError render_module(replayer::Player& player, std::span<const std::uint8_t> image,
                                  std::uint64_t samples, const PcmSink& sink) {
  const replayer::LoadError e = replayer::player_start_offline(player, image);
  if (e != replayer::LoadError::none) return e;
  std::uint64_t bytes_left = samples * wav_frame_bytes;
  while (bytes_left > 0) {
    audio::render_half(player.mixer, nullptr);
    const std::uint64_t take = std::min<std::uint64_t>(bytes_left, audio::half_bytes);
    if (!sink({player.mixer.half_buffer, static_cast<std::size_t>(take)})) break;
    bytes_left -= take;
  }
  return replayer::LoadError::none;
}

std::optional<std::vector<std::uint8_t>> read_module_file(const std::string& path,
                                                          std::string& error) {
  errno = 0;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = std::string("cannot open the file") + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    return std::nullopt;
  }
  const std::streamoff size = in.tellg();
  if (size < 0) {
    error = "cannot read the file";
    return std::nullopt;
  }
  if (size == 0) {
    error = "the file is empty";
    return std::nullopt;
  }
  if (static_cast<std::uintmax_t>(size) > max_module_file_bytes) {
    error = "the file is far larger than any module";
    return std::nullopt;
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), size)) {
    error = "cannot read the file";
    return std::nullopt;
  }
  return data;
}

}  // namespace fcplay
