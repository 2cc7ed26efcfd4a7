// Scopes: each voice's own sound beside the mix, captured by the song's mixer while a handle's
// scopes are on, and read back as a window of frames. On the handle's one thread at a time; the
// rings are allocated when scopes are switched on, never while rendering.
#include <algorithm>

#include "audio/channels.h"
#include "audio/mixer.h"
#include "capi/guarded.h"
#include "capi/module_handle.h"

static_assert(FC14_SCOPE_FRAMES + audio::tick_frames <= audio::capture_frames);

namespace fc14 {

// The exact mixer mixes a whole tick ahead of what it hands out: attached inside a tick, the
// capture is given that tick again, so that the rest of it shows. The listening mixer mixes no
// further than asked.
void attach_scopes(fc14_module& m) {
  if (m.scope_points.empty()) return;
  m.scope.points = m.scope_points.data();
  m.song.mixer.capture = &m.scope;
  const std::uint64_t ahead = m.interpolation == audio::Interpolation::exact
                                  ? m.song.mixer.tick_left / FC14_FRAME_BYTES
                                  : 0;
  if (ahead > 0) {
    audio::capture_restart(m.scope, m.frames + ahead - audio::tick_frames);
    audio::capture_last_tick(m.song.mixer);
  } else {
    audio::capture_restart(m.scope, m.frames);
  }
  m.scope_from = m.frames;
}

}  // namespace fc14

extern "C" {

fc14_result fc14_set_scopes(fc14_module* module, int on) {
  if (module == nullptr || (on != 0 && on != 1)) return FC14_ERROR_ARGUMENT;
  if (on == 0) {
    module->song.mixer.capture = nullptr;
    module->scope = {};
    std::vector<std::int16_t>().swap(module->scope_points);
    return FC14_OK;
  }
  if (!module->scope_points.empty()) return FC14_OK;  // already on: keeps what it holds
  return fc14::guarded([&] {
    module->scope_points.resize(std::size_t{audio::channel_count} * audio::capture_frames);
    fc14::attach_scopes(*module);
    return FC14_OK;
  });
}

fc14_result fc14_get_scope(const fc14_module* module, uint32_t voice, uint64_t end_frame,
                           int16_t* points, size_t count) {
  if (module == nullptr || voice >= FC14_VOICES || (points == nullptr && count > 0) ||
      count > FC14_SCOPE_FRAMES || module->scope_points.empty())
    return FC14_ERROR_ARGUMENT;
  const std::uint64_t frames = module->frames;
  const std::uint64_t from = std::max(module->scope_from,
                                      frames > FC14_SCOPE_FRAMES ? frames - FC14_SCOPE_FRAMES : 0);
  audio::capture_window(module->scope, static_cast<int>(voice), end_frame,
                        std::span<std::int16_t>(points, count), from, frames);
  return FC14_OK;
}

}  // extern "C"
