// What a live player of the C library shows of the stream output's status tap (audio/status_tap.h),
// shared by the live player and the pages: a module handle as the tap's source, the
// library's status packed into the tap's 64-bit snapshot, and a heard tick as the status line's
// fields. The source renders on the rendering thread; the rest runs on either side of the tap.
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

// The tap's snapshot of the handle given as context: entry (16 bits), row (8), speed (8), the four
// voices' levels (8 each).
audio::StatusTap::Snapshot take_status(void* module);

// What `heard` shows, with the song's entry count and pass length beside it.
StatusInfo heard_status(const audio::StatusTap::Heard& heard, std::uint32_t entries,
                        std::uint64_t length_ticks);

}  // namespace player
