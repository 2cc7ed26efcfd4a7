// The player page's live source (see player_source.h). Whole ticks or pieces of them: a piece
// that begins a tick runs it, and the status after it is that tick's. Main thread only.
#include "web/player_source.h"

#include <algorithm>
#include <cstring>

namespace web {

void PlayerSource::reset(fc14_module* module, std::uint32_t rate, std::uint64_t first_tick) {
  module_ = module;
  rate_ = rate;
  first_tick_ = first_tick;
  started_ = false;
  silent_frames_ = song_frames_ = 0;
  before_song_ = {};
  if (module_ != nullptr) fc14_get_status(module_, &before_song_);
  history_.fill({});
}

void PlayerSource::render(std::span<std::uint8_t> bytes) {
  if (!started_ || module_ == nullptr) {
    std::memset(bytes.data(), 0, bytes.size());
    if (!started_) silent_frames_ += bytes.size() / FC14_FRAME_BYTES;
    return;
  }
  while (!bytes.empty()) {
    const std::uint64_t tick = tick_of(song_frames_);
    const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(
        bytes.size() / FC14_FRAME_BYTES, tick_start(tick + 1) - song_frames_));
    if (frames == 0) break;  // never: a source is asked for whole frames
    fc14_render(module_, bytes.data(), frames);
    if (song_frames_ == tick_start(tick))
      fc14_get_status(module_, &history_[tick % history_ticks]);
    song_frames_ += frames;
    bytes = bytes.subspan(frames * FC14_FRAME_BYTES);
  }
}

HeardStatus PlayerSource::heard(std::uint64_t frame) const {
  HeardStatus s;
  if (frame < silent_frames_ || song_frames_ == 0) {
    s.song = before_song_;
    return s;
  }
  // The device cannot play what was not rendered; the newest tick stands for anything beyond.
  const std::uint64_t song_frame = std::min(frame - silent_frames_, song_frames_ - 1);
  s.lead_in = false;
  const std::uint64_t tick = tick_of(song_frame);
  s.ticks = first_tick_ + tick;
  s.song = history_[tick % history_ticks];
  return s;
}

// Tick k begins at frame floor(k x rate / 50) of the song, so frame f lies in tick
// floor((50 f + 49) / rate).
std::uint64_t PlayerSource::tick_of(std::uint64_t frame) const {
  return (frame * FC14_TICKS_PER_SECOND + FC14_TICKS_PER_SECOND - 1) / rate_;
}

std::uint64_t PlayerSource::tick_start(std::uint64_t tick) const {
  return tick * rate_ / FC14_TICKS_PER_SECOND;
}

}  // namespace web
