// The offline render loop over the song and the stereo narrowing, and the narrowing itself.
#include "tools/fcplay/render.h"

#include <algorithm>
#include <cmath>

#include "audio/channels.h"
#include "audio/stereo_blend.h"
#include "replayer/song_walk.h"
#include "tools/fcplay/wav_writer.h"

namespace fcplay {

std::uint64_t samples_for_seconds(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds > 1e9) seconds = 1e9;  // far beyond what one WAV file holds
  return static_cast<std::uint64_t>(std::llround(seconds * wav_rate));
}

std::uint64_t samples_for_ticks(std::uint64_t ticks) { return ticks * audio::frame_samples; }

replayer::LoadError prepare_render(replayer::Song& song, std::span<const std::uint8_t> image,
                                   std::uint32_t from) {
  const replayer::LoadError e = replayer::song_start(song, image);
  if (e == replayer::LoadError::none) replayer::start_at_entry(song.replayer, from);
  return e;
}

// Handed to the sink 200 ms at a time, as the live output takes it, from one fixed buffer (one
// render at a time): a fresh heap block per render measured up to 15% slower.
void render_samples(replayer::Song& song, std::uint64_t samples, int stereo_percent,
                    const PcmSink& sink) {
  StereoBlend source(song, stereo_percent);
  alignas(64) static std::uint8_t storage[audio::half_bytes];
  const std::span<std::uint8_t> buffer(storage);
  std::uint64_t bytes_left = samples * wav_frame_bytes;
  while (bytes_left > 0) {
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(bytes_left, buffer.size()));
    const std::span<std::uint8_t> pcm(buffer.data(), take);
    source.render(pcm);
    if (!sink(pcm)) break;
    bytes_left -= take;
  }
}

replayer::LoadError render_module(replayer::Song& song, std::span<const std::uint8_t> image,
                                  std::uint64_t samples, const PcmSink& sink) {
  const replayer::LoadError e = prepare_render(song, image);
  if (e == replayer::LoadError::none) render_samples(song, samples, 100, sink);
  return e;
}

void StereoBlend::render(std::span<std::uint8_t> bytes) {
  inner_.render(bytes);
  if (percent_ != 100) audio::blend_stereo(bytes, percent_);
}

}  // namespace fcplay
