// The status tap (see status_tap.h). Ticks after the limit are zeros made without asking the
// source, so it makes no tick in them.
#include "audio/status_tap.h"

#include <algorithm>
#include <cstring>

#include "audio/channels.h"
#include "audio/output.h"

namespace audio {

void StatusTap::reset(SoundSource& source, Take take, void* context, std::uint64_t tick_limit,
                      std::uint32_t rate) {
  source_ = &source;
  rate_ = rate;
  take_ = take;
  context_ = context;
  limit_ = tick_limit;
  offset_ = 0;
  silent_ = false;
  before_ = take_(context_);
  ticks_.store(0);
  for (auto& s : snapshots_) s.store(0);
}

void StatusTap::render(std::span<std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const std::uint64_t tick = ticks_.load(std::memory_order_relaxed);
    const bool begins = offset_ == 0;
    if (begins) silent_ = tick >= limit_;
    // The tick being handed on (a sounding one was counted at its first bytes); its length.
    const std::uint64_t at = begins || silent_ ? tick : tick - 1;
    const std::uint64_t frames = tick_start(at + 1, rate_) - tick_start(at, rate_);
    const std::size_t n = std::min<std::size_t>(bytes.size(),
                                                frames * platform::sound_frame_bytes - offset_);
    const std::span<std::uint8_t> piece = bytes.first(n);
    if (silent_) {
      std::memset(piece.data(), 0, n);
    } else {
      source_->render(piece);  // a tick's first bytes run it
    }
    if (begins && !silent_) {
      snapshots_[tick % snapshot_ticks].store(take_(context_), std::memory_order_release);
      ticks_.store(tick + 1, std::memory_order_release);
    }
    offset_ = static_cast<std::uint32_t>((offset_ + n) % (frames * platform::sound_frame_bytes));
    bytes = bytes.subspan(n);
  }
}

bool StatusTap::rewind(std::uint64_t frame) {
  std::uint64_t tick = frame * ticks_per_second / rate_;
  if (tick_start(tick, rate_) != frame) ++tick;
  if (tick_start(tick, rate_) != frame) return false;  // not a tick's first frame
  const std::uint64_t begun = ticks_.load(std::memory_order_relaxed);
  // Before the limit every tick went to the source, so its frames are the tap's.
  const bool rendered = tick < begun || (tick == begun && offset_ == 0);
  if (!rendered || tick >= limit_ || !source_->rewind(frame)) return false;
  ticks_.store(tick, std::memory_order_release);
  offset_ = 0;
  silent_ = false;
  return true;
}

StatusTap::Heard StatusTap::heard(std::uint64_t device_bytes) const {
  Heard h;
  h.snapshot = before_;
  const std::uint32_t lead_in = LeadIn::bytes_at(rate_);
  if (device_bytes < lead_in) return h;
  h.lead_in = false;
  h.frames = (device_bytes - lead_in) / platform::sound_frame_bytes;
  h.ticks = tick_of(h.frames, rate_);
  h.ended = h.ticks >= limit_;
  const std::uint64_t begun = ticks_.load(std::memory_order_acquire);
  // The device cannot play what was not rendered; the newest tick stands for anything beyond.
  if (begun > 0)
    h.snapshot = snapshots_[std::min(h.ticks, begun - 1) % snapshot_ticks].load(
        std::memory_order_acquire);
  return h;
}

}  // namespace audio
