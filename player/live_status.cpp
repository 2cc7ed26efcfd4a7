// A module handle as the tap's source, and the tap's snapshots packed and read back (see
// live_status.h).
#include "player/live_status.h"

namespace player {

void ModuleSource::render(std::span<std::uint8_t> bytes) {
  // The library counts stereo frames, so the byte length is divided down; a trailing part of a
  // frame would not be requested.
  fc14_render(module_, bytes.data(), bytes.size() / FC14_FRAME_BYTES);
}

audio::StatusTap::Snapshot pack_status(const fc14_status& s) {
  // Each mask keeps an oversized value out of its neighbour's bits: entry 5, row 10, speed 6 pack
  // to 0x060A0005.
  std::uint64_t v = (s.entry & 0xFFFFu) | (std::uint64_t{s.row & 0xFFu} << 16) |
                    (std::uint64_t{s.speed & 0xFFu} << 24);
  // Widened to 64 bits before the shift, since voice 3 lands in bits 56 to 63.
  for (int c = 0; c < FC14_VOICES; ++c) v |= std::uint64_t{s.levels[c]} << (32 + 8 * c);
  return v;
}

fc14_status unpack_status(audio::StatusTap::Snapshot v) {
  // Zeroed first, so fields the snapshot does not carry read as 0.
  fc14_status s{};
  s.entry = static_cast<std::uint32_t>(v & 0xFFFF);
  s.row = static_cast<std::uint32_t>((v >> 16) & 0xFF);
  s.speed = static_cast<std::uint32_t>((v >> 24) & 0xFF);
  for (int c = 0; c < FC14_VOICES; ++c) s.levels[c] = static_cast<std::uint8_t>(v >> (32 + 8 * c));
  return s;
}

audio::StatusTap::Snapshot take_status(void* module) {
  fc14_status s{};
  fc14_get_status(static_cast<const fc14_module*>(module), &s);
  return pack_status(s);
}

StatusInfo heard_status(const audio::StatusTap::Heard& heard, const SongFacts& song) {
  return {unpack_status(heard.snapshot), song, heard.ticks};
}

SongFacts facts_from_start(const fc14_module* module) {
  fc14_info info{};
  SongFacts facts;
  // On failure the entry count keeps its default.
  if (fc14_get_info(module, &info) == FC14_OK) facts.entries = info.sequence_entries;
  fc14_length_ticks(module, 1, &facts.pass_ticks);
  return facts;
}

}  // namespace player
