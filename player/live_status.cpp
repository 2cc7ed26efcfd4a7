// A module handle as the tap's source, and the tap's snapshots packed and read back (see
// live_status.h).
#include "player/live_status.h"

namespace player {

void ModuleSource::render(std::span<std::uint8_t> bytes) {
  fc14_render(module_, bytes.data(), bytes.size() / FC14_FRAME_BYTES);
}

audio::StatusTap::Snapshot take_status(void* module) {
  fc14_status s{};
  fc14_get_status(static_cast<const fc14_module*>(module), &s);
  std::uint64_t v = (s.entry & 0xFFFFu) | (std::uint64_t{s.row & 0xFFu} << 16) |
                    (std::uint64_t{s.speed & 0xFFu} << 24);
  for (int c = 0; c < FC14_VOICES; ++c) v |= std::uint64_t{s.levels[c]} << (32 + 8 * c);
  return v;
}

StatusInfo heard_status(const audio::StatusTap::Heard& heard, std::uint32_t entries,
                        std::uint64_t length_ticks) {
  const std::uint64_t v = heard.snapshot;
  StatusInfo s;
  s.entry = static_cast<std::uint32_t>(v & 0xFFFF);
  s.entries = entries;
  s.row = static_cast<std::uint32_t>((v >> 16) & 0xFF);
  s.speed = static_cast<std::uint32_t>((v >> 24) & 0xFF);
  s.elapsed_ticks = heard.ticks;
  s.length_ticks = length_ticks;
  for (int c = 0; c < FC14_VOICES; ++c) s.levels[c] = static_cast<std::uint8_t>(v >> (32 + 8 * c));
  return s;
}

}  // namespace player
