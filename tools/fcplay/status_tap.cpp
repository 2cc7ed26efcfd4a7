// The status tap (see status_tap.h). Silent frames are zeros made without asking the library, so
// the song makes no tick in them: exactly the silence of four channels off.
#include "tools/fcplay/status_tap.h"

#include <algorithm>
#include <cstring>

namespace fcplay {

namespace {
// Cuts requests of varying size into frames of one song tick each. The first byte of a frame
// settles whether it is silence or song, and once that first piece is made, a snapshot is
// published under the frame's number. The reading side looks up the frame being heard, which lies
// behind the one being rendered.
constexpr std::uint32_t frame_bytes = FC14_TICK_FRAMES * FC14_FRAME_BYTES;
}  // namespace

// Call only while nothing renders: the plain counters are shared with render without
// synchronization.
void StatusTap::reset(bool bounded, std::uint64_t stop_ticks) {
  bounded_ = bounded;
  stop_ticks_ = stop_ticks;
  started_.store(false);
  frames_ = song_ticks_ = 0;
  offset_ = 0;
  silent_ = false;
  first_song_frame_.store(never);
  end_frame_.store(never);
  for (auto& s : snapshots_) s.store(0);
}

void StatusTap::begin_frame() {
  const std::uint64_t frame = frames_++;
  silent_ = true;
  if (!started_.load(std::memory_order_acquire)) return;
  // With a stop at 100 ticks and a first song frame of 20, frames 20 to 119 play and frame 120 is
  // stored as the end. The count then stands at 101, so later frames stay silent without storing
  // it again.
  if (bounded_ && song_ticks_ >= stop_ticks_) {
    if (song_ticks_ == stop_ticks_) {
      end_frame_.store(frame, std::memory_order_release);
      ++song_ticks_;  // marks the end as done
    }
    return;
  }
  silent_ = false;
  if (song_ticks_ == 0) first_song_frame_.store(frame, std::memory_order_release);
  ++song_ticks_;
}

// entry (16 bits) | row (8) | speed (8) | four levels (8 each).
std::uint64_t StatusTap::pack(bool silent) const {
  // The masks keep a wide value out of its neighbour's bits: entry 3, row 5 and speed 6 pack to
  // 0x06050003. Silent frames keep these fields but show zero levels.
  fc14_status s{};
  fc14_get_status(module_, &s);
  std::uint64_t v = (s.entry & 0xFFFFu) | (std::uint64_t{s.row & 0xFFu} << 16) |
                    (std::uint64_t{s.speed & 0xFFu} << 24);
  for (int c = 0; c < FC14_VOICES && !silent; ++c) v |= std::uint64_t{s.levels[c]} << (32 + 8 * c);
  return v;
}

void StatusTap::render(std::span<std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const bool first_piece = offset_ == 0;
    if (first_piece) begin_frame();
    // Stops at the frame's end, so one piece never mixes silence with song.
    const std::size_t n = std::min<std::size_t>(bytes.size(), frame_bytes - offset_);
    const std::span<std::uint8_t> piece = bytes.first(n);
    if (silent_) {
      std::memset(piece.data(), 0, n);
    } else {
      fc14_render(module_, piece.data(), n / FC14_FRAME_BYTES);  // a frame's first bytes tick
    }
    if (first_piece) {
      // Packed after the render, so that it shows the tick just made; begin_frame has already
      // advanced frames_, hence the minus one.
      snapshots_[(frames_ - 1) % snapshot_frames].store(pack(silent_), std::memory_order_release);
    }
    offset_ = static_cast<std::uint32_t>((offset_ + n) % frame_bytes);
    bytes = bytes.subspan(n);
  }
}

StatusInfo StatusTap::status(std::uint64_t heard_frame) const {
  // Frames 6 and 70 share a slot, so heard_frame must be among the last 64 begun. The entry count
  // and song length stay 0 here.
  const std::uint64_t v = snapshots_[heard_frame % snapshot_frames].load(std::memory_order_acquire);
  StatusInfo s;
  s.entry = static_cast<std::uint32_t>(v & 0xFFFF);
  s.row = static_cast<std::uint32_t>((v >> 16) & 0xFF);
  s.speed = static_cast<std::uint32_t>((v >> 24) & 0xFF);
  for (int c = 0; c < 4; ++c) s.levels[c] = static_cast<std::uint8_t>(v >> (32 + 8 * c));
  const std::uint64_t first = first_song_frame_.load(std::memory_order_acquire);
  s.elapsed_ticks = first == never || heard_frame < first ? 0 : heard_frame - first;
  return s;
}

}  // namespace fcplay
