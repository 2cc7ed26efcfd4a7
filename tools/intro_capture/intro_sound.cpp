// The intro's offline sound (see intro_sound.h): the lead-in as silence, then the mixer's halves
// with no sound device, as the offline render makes them.
#include "tools/intro_capture/intro_sound.h"

#include <algorithm>
#include <cstring>

#include "assets/embedded.h"
#include "audio/mixer.h"
#include "audio/output.h"
#include "replayer/player.h"

namespace capture {

IntroSound::IntroSound()
    : player_(std::make_unique<replayer::Player>()),
      lead_in_left_(audio::ring_bytes),  // both halves of the ring, rendered before playing
      half_used_(audio::half_bytes) {
  playing_ = replayer::player_start_offline(*player_, assets::song_module()) ==
             replayer::LoadError::none;
}

IntroSound::~IntroSound() = default;

void IntroSound::read(std::span<std::uint8_t> out) {
  const std::size_t silence =
      playing_ ? std::min<std::uint64_t>(lead_in_left_, out.size()) : out.size();
  std::fill_n(out.data(), silence, std::uint8_t{0});
  lead_in_left_ -= std::min<std::uint64_t>(lead_in_left_, silence);
  out = out.subspan(silence);
  while (!out.empty()) {
    if (half_used_ == audio::half_bytes) {
      audio::render_half(player_->mixer, nullptr);
      half_used_ = 0;
    }
    const std::size_t take = std::min<std::size_t>(out.size(), audio::half_bytes - half_used_);
    std::memcpy(out.data(), player_->mixer.half_buffer + half_used_, take);
    half_used_ += static_cast<std::uint32_t>(take);
    out = out.subspan(take);
  }
}

}  // namespace capture
