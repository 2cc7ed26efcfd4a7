// The swap at a tick boundary (see song_swap.h). The rendering side only exchanges pointers and
// asks the handle where it stands; placing a new handle (a walk of its song) is the watching
// side's work.
#include "player/song_swap.h"

#include <algorithm>

#include "player/live_status.h"

namespace player {

namespace {

std::uint64_t pack(SongPlace p) {
  return p.tick | (std::uint64_t{p.entry & 0xFFFFu} << 32) |
         (std::uint64_t{std::min<std::uint32_t>(p.into, 0xFFFF)} << 48);
}

SongPlace unpack(std::uint64_t v) {
  return {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>((v >> 32) & 0xFFFF),
          static_cast<std::uint32_t>(v >> 48)};
}

}  // namespace

void SongSwap::begin_tick() {
  fc14_module* offered = offered_.load(std::memory_order_acquire);
  if (offered == nullptr || returned_.load(std::memory_order_acquire) != nullptr) return;
  const SongPlace at = unpack(offered_place_.load(std::memory_order_relaxed));
  const auto ahead = static_cast<std::int32_t>(at.tick - tick_);
  if (ahead > 0) return;  // not yet
  offered_.store(nullptr, std::memory_order_relaxed);
  if (ahead < 0) {  // its tick has been rendered: the watching side places it again
    returned_.store(offered, std::memory_order_release);
    return;
  }
  returned_.store(current_, std::memory_order_release);
  current_ = offered;
  entry_start_ = tick_ - at.into;
  entry_ = at.entry;
  row_ = 0;
  placed_ = false;
  swap_tick_.store(tick_, std::memory_order_relaxed);
  swaps_.fetch_add(1, std::memory_order_release);
}

// After a tick has run: a new entry starts where the entry changes or voice 0's row goes back.
void SongSwap::note_place() {
  fc14_status s{};
  fc14_get_status(current_, &s);
  if (placed_ && (s.entry != entry_ || s.row < row_)) entry_start_ = tick_;
  else if (!placed_ && s.entry != entry_) entry_start_ = tick_;
  entry_ = s.entry;
  row_ = s.row;
  placed_ = true;
  ++tick_;
  const std::uint64_t packed = pack({tick_, entry_, tick_ - entry_start_});
  places_[tick_ % place_ticks].store(packed, std::memory_order_release);
  place_.store(packed, std::memory_order_release);
}

bool SongSwap::rewind(std::uint64_t frame) {
  if (offered_.load(std::memory_order_acquire) == nullptr ||
      returned_.load(std::memory_order_acquire) != nullptr)
    return false;
  const std::uint64_t packed = offered_place_.load(std::memory_order_relaxed);
  const SongPlace at = unpack(packed);
  if (frame % tick_frames_ != 0 || static_cast<std::uint32_t>(frame / tick_frames_) != at.tick)
    return false;
  const auto behind = static_cast<std::int32_t>(tick_ - at.tick);
  if (behind < 0 || (behind == 0 && offset_ != 0)) return false;  // not rendered that far
  // The places after it were the old song's.
  for (std::uint32_t t = 1; t <= std::min<std::uint32_t>(behind, place_ticks - 1); ++t)
    places_[(at.tick + t) % place_ticks].store(0, std::memory_order_relaxed);
  tick_ = at.tick;
  offset_ = 0;
  place_.store(packed, std::memory_order_release);
  return true;
}

void SongSwap::render(std::span<std::uint8_t> bytes) {
  const std::uint32_t tick_bytes = tick_frames_ * FC14_FRAME_BYTES;
  while (!bytes.empty()) {
    const bool begins = offset_ == 0;
    if (begins) begin_tick();
    const std::size_t n = std::min<std::size_t>(bytes.size(), tick_bytes - offset_);
    fc14_render(current_, bytes.data(), n / FC14_FRAME_BYTES);
    if (begins) note_place();  // the tick's first bytes ran it
    offset_ = static_cast<std::uint32_t>((offset_ + n) % tick_bytes);
    bytes = bytes.subspan(n);
  }
}

SongPlace SongSwap::place() const { return unpack(place_.load(std::memory_order_acquire)); }

bool SongSwap::place_at(std::uint32_t tick, SongPlace* at) const {
  const SongPlace p = unpack(places_[tick % place_ticks].load(std::memory_order_acquire));
  if (tick == 0 || p.tick != tick) return false;
  *at = p;
  return true;
}

bool SongSwap::offer(fc14_module* next, SongPlace at) {
  if (offered_.load(std::memory_order_acquire) != nullptr ||
      returned_.load(std::memory_order_acquire) != nullptr)
    return false;
  offered_place_.store(pack(at), std::memory_order_relaxed);
  offered_.store(next, std::memory_order_release);
  return true;
}

fc14_module* SongSwap::take_returned() {
  return returned_.exchange(nullptr, std::memory_order_acq_rel);
}

namespace {

// Places `next` at `at` (the first entry when it has fewer entries) and offers it there.
bool offer_at(SongSwap& swap, fc14_module* next, SongPlace at) {
  fc14_info facts{};
  fc14_get_info(next, &facts);
  // A song cut shorter than the entry reached starts again from its first entry.
  const bool inside = at.entry < facts.sequence_entries;
  fc14_start_at(next, inside ? at.entry : 0);
  fc14_seek(next, inside ? std::uint64_t{at.into} * swap.tick_frames() : 0);
  return swap.offer(next, inside ? at : SongPlace{at.tick, 0, 0});
}

}  // namespace

bool offer_placed(SongSwap& swap, fc14_module* next) { return offer_at(swap, next, swap.place()); }

SplicedOffer offer_spliced(SongSwap& swap, fc14_module* next, std::uint64_t heard_ticks) {
  SplicedOffer out;
  SongPlace at{};
  const auto tick = static_cast<std::uint32_t>(heard_ticks + splice_lead_ticks);
  if (swap.place_at(tick, &at)) {
    out.offered = offer_at(swap, next, at);
    out.rewrite = out.offered;
    out.tick = tick;
  } else {
    out.offered = offer_placed(swap, next);
  }
  return out;
}

std::uint64_t take_swapped_status(void* swap) {
  return take_status(static_cast<SongSwap*>(swap)->current());
}

}  // namespace player
