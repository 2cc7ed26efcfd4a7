// The intro's offline sound (see intro_sound.h): the lead-in as silence, then the song as the
// source that the live output pulls from, with no sound device.
#include "tools/intro_capture/intro_sound.h"

#include <algorithm>

#include "assets/embedded.h"
#include "audio/output.h"
#include "replayer/song.h"

namespace capture {

IntroSound::IntroSound()
    : song_(std::make_unique<replayer::Song>()),
      lead_in_left_(audio::ring_bytes) {  // both halves of the ring, rendered before playing
  playing_ = replayer::song_start(*song_, assets::song_module()) == replayer::LoadError::none;
}

IntroSound::~IntroSound() = default;

void IntroSound::read(std::span<std::uint8_t> out) {
  const std::size_t silence =
      playing_ ? std::min<std::uint64_t>(lead_in_left_, out.size()) : out.size();
  std::fill_n(out.data(), silence, std::uint8_t{0});
  lead_in_left_ -= std::min<std::uint64_t>(lead_in_left_, silence);
  if (silence < out.size()) song_->render(out.subspan(silence));
}

}  // namespace capture
