// Test support for the C interface: a handle that closes itself, renders through the library in
// pieces of a chosen size, and the references the library must equal: the replayer's own Song
// rendered directly (the source the intro plays), or read by the listening mixer at another rate,
// narrowed with the mixer-side stereo blend.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "audio/listening_mixer.h"
#include "audio/stereo_blend.h"
#include "fc14/fc14.h"
#include "tests/replayer/song_fixtures.h"

namespace fc14::test {

using Bytes = std::vector<std::uint8_t>;

struct Handle {
  fc14_module* m = nullptr;
  Handle() = default;
  explicit Handle(const Bytes& image) {
    EXPECT_EQ(fc14_open_memory(image.data(), image.size(), &m), FC14_OK);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { fc14_close(m); }
};

// `frames` frames from the library, asked for `piece` frames at a time.
inline Bytes library_render(fc14_module* m, std::size_t frames, std::size_t piece = 4'410) {
  Bytes pcm(frames * FC14_FRAME_BYTES);
  for (std::size_t done = 0; done < frames; done += piece) {
    const std::size_t n = std::min(piece, frames - done);
    EXPECT_EQ(fc14_render(m, pcm.data() + done * FC14_FRAME_BYTES, n), FC14_OK);
  }
  return pcm;
}

// `frames` frames of the song itself, started at `entry`, narrowed to `stereo`.
inline Bytes song_render(const Bytes& image, std::uint32_t entry, std::size_t frames,
                         int stereo = 100) {
  Bytes pcm = replayer::test::song_pcm(image, frames, entry);
  audio::blend_stereo(pcm, stereo);
  return pcm;
}

// The same through the listening mixer at `rate`.
inline Bytes listening_render(const Bytes& image, std::uint32_t entry, std::size_t frames,
                              std::uint32_t rate, audio::Interpolation interpolation,
                              int stereo = 100) {
  auto song = std::make_unique<replayer::Song>();
  EXPECT_EQ(replayer::song_start(*song, image), replayer::LoadError::none);
  replayer::start_at_entry(song->replayer, entry);
  auto listening = std::make_unique<audio::ListeningMixer>();
  audio::listening_reset(*listening, rate, interpolation);
  Bytes pcm(frames * FC14_FRAME_BYTES);
  audio::render_listening(*listening, song->mixer, pcm);
  audio::blend_stereo(pcm, stereo);
  return pcm;
}

}  // namespace fc14::test
