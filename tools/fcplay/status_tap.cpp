// The status tap (see status_tap.h). A frame after the song's end is silence without asking the
// song for it, so the replayer makes no further tick: exactly the silence of four channels off.
#include "tools/fcplay/status_tap.h"

#include <algorithm>
#include <cstring>

namespace fcplay {

void StatusTap::reset(bool bounded, std::uint64_t stop_ticks) {
  bounded_ = bounded;
  stop_ticks_ = stop_ticks;
  frames_ = song_ticks_ = 0;
  offset_ = 0;
  silent_ = false;
  first_song_frame_.store(never);
  end_frame_.store(never);
  for (auto& s : snapshots_) s.store(0);
}

// Frames before the player is marked playing are the lead-in: the song makes no tick in them.
void StatusTap::begin_frame() {
  const std::uint64_t frame = frames_++;
  silent_ = false;
  if (song_.replayer.playing.load() == 0) return;
  if (bounded_ && song_ticks_ >= stop_ticks_) {
    silent_ = true;
    if (song_ticks_ == stop_ticks_) {
      end_frame_.store(frame, std::memory_order_release);
      ++song_ticks_;  // marks the end as done
    }
    return;
  }
  if (song_ticks_ == 0) first_song_frame_.store(frame, std::memory_order_release);
  ++song_ticks_;
}

// entry (16 bits) | row (8) | speed (8) | four levels (8 each).
std::uint64_t StatusTap::pack(bool silent) const {
  const replayer::ReplayerState& s = song_.replayer;
  const std::uint32_t row_pos = s.voices[0].row_pos;
  std::uint64_t v = (s.song_pos & 0xFFFFu) |
                    (std::uint64_t{row_pos >= 2 ? (row_pos - 2) / 2 : 0} << 16) |
                    (std::uint64_t{s.speed} << 24);
  for (int c = 0; c < audio::channel_count && !silent; ++c) {
    const audio::MixChannel& ch = song_.mixer.channels[c];
    const std::uint64_t level = ch.active != 0 ? ch.volume & 0xFF : 0;
    v |= level << (32 + 8 * c);
  }
  return v;
}

void StatusTap::render(std::span<std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const bool first_piece = offset_ == 0;
    if (first_piece) begin_frame();
    const std::size_t n = std::min<std::size_t>(bytes.size(), audio::bytes_per_frame - offset_);
    const std::span<std::uint8_t> piece = bytes.first(n);
    if (silent_) {
      std::memset(piece.data(), 0, n);
    } else {
      song_.render(piece);  // a frame's first bytes run its tick
    }
    if (first_piece) {
      snapshots_[(frames_ - 1) % snapshot_frames].store(pack(silent_), std::memory_order_release);
    }
    offset_ = static_cast<std::uint32_t>((offset_ + n) % audio::bytes_per_frame);
    bytes = bytes.subspan(n);
  }
}

StatusInfo StatusTap::status(std::uint64_t heard_frame, std::uint32_t from) const {
  const std::uint64_t v = snapshots_[heard_frame % snapshot_frames].load(std::memory_order_acquire);
  StatusInfo s;
  s.entry = static_cast<std::uint32_t>(v & 0xFFFF);
  s.row = static_cast<std::uint32_t>((v >> 16) & 0xFF);
  s.speed = static_cast<std::uint32_t>((v >> 24) & 0xFF);
  for (int c = 0; c < 4; ++c) s.levels[c] = static_cast<std::uint8_t>(v >> (32 + 8 * c));
  const std::uint64_t first = first_song_frame_.load(std::memory_order_acquire);
  if (first == never || heard_frame < first) {
    s.entry = from;  // the lead-in: nothing played yet
    s.row = 0;
    s.elapsed_ticks = 0;
  } else {
    s.elapsed_ticks = heard_frame - first;
  }
  return s;
}

}  // namespace fcplay
