// What a live player of the C library shows of the stream output's status tap (audio/status_tap.h),
// shared by the live player and the pages: a module handle as the tap's source, the
// library's status packed into the tap's 64-bit snapshot, a heard tick as the status line's
// fields, and the song's facts beside them. The source renders on the rendering thread; the rest runs on either side of the tap.
#pragma once
#include <cstdint>
#include <span>

#include "audio/sound_source.h"
#include "audio/status_tap.h"
#include "fc14/fc14.h"
#include "player/status_line.h"

namespace player {

// The handle's song from where it stands, as placed and narrowed by the caller.
class ModuleSource final : public audio::SoundSource {
 public:
  explicit ModuleSource(fc14_module* module = nullptr) : module_(module) {}
  void render(std::span<std::uint8_t> bytes) override;

 private:
  fc14_module* module_;
};

// The library's status in the tap's 64 bits, and back: entry (16 bits), row (8), speed (8), the
// four voices' levels (8 each); the frames are not kept.
audio::StatusTap::Snapshot pack_status(const fc14_status& status);
fc14_status unpack_status(audio::StatusTap::Snapshot snapshot);

// The tap's snapshot of the handle given as context.
audio::StatusTap::Snapshot take_status(void* module);

// What `heard` shows, with the song's facts beside it.
StatusInfo heard_status(const audio::StatusTap::Heard& heard, const SongFacts& song);

// The facts of a handle's song: its entries, and one pass from the entry it starts at.
SongFacts facts_from_start(const fc14_module* module);

}  // namespace player
