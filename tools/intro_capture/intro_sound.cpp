// The intro's offline sound (see intro_sound.h): the song behind the live output's own lead-in,
// with no sound device.
#include "tools/intro_capture/intro_sound.h"

#include <algorithm>

#include "assets/embedded.h"
#include "replayer/song.h"

namespace capture {

IntroSound::IntroSound() : song_(std::make_unique<replayer::Song>()) {
  playing_ = replayer::song_start(*song_, assets::song_module()) == replayer::LoadError::none;
  stream_.reset(*song_);
}

IntroSound::~IntroSound() = default;

void IntroSound::read(std::span<std::uint8_t> out) {
  if (playing_) {
    stream_.render(out);
  } else {
    std::fill(out.begin(), out.end(), std::uint8_t{0});  // no music at all
  }
}

}  // namespace capture
