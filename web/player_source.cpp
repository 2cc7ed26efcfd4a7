// The player page's live source (see player_source.h). Whole ticks or pieces of them: a piece
// that begins a tick runs it, and the status after it is that tick's. Main thread only.
#include "web/player_source.h"

#include <algorithm>
#include <cstring>

namespace web {

void PlayerSource::reset(fc14_module* module) {
  module_ = module;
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
    const std::uint64_t into_tick = song_frames_ % FC14_TICK_FRAMES;
    const std::size_t frames = std::min<std::size_t>(bytes.size() / FC14_FRAME_BYTES,
                                                     FC14_TICK_FRAMES - into_tick);
    if (frames == 0) break;  // never: a source is asked for whole frames
    fc14_render(module_, bytes.data(), frames);
    if (into_tick == 0)
      fc14_get_status(module_, &history_[song_frames_ / FC14_TICK_FRAMES % history_ticks]);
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
  s.ticks = song_frame / FC14_TICK_FRAMES;
  s.song = history_[s.ticks % history_ticks];
  return s;
}

}  // namespace web
