// Rendering a handle's song (with the exact mixer or the listening one), choosing the output,
// narrowing its stereo, restarting it at an entry, seeking and reading where it is. All on the
// handle's one thread at a time; fc14_render allocates nothing and takes no lock (the mixer
// renders straight into the caller's buffer).
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "audio/channels.h"
#include "audio/listening_mixer.h"
#include "audio/stereo_blend.h"
#include "capi/guarded.h"
#include "capi/module_handle.h"
#include "capi/seek.h"
#include "replayer/song_status.h"

extern "C" {

fc14_result fc14_render(fc14_module* module, void* pcm, std::size_t frames) {
  if (module == nullptr || (pcm == nullptr && frames > 0) || frames > FC14_MAX_RENDER_FRAMES ||
      frames > std::numeric_limits<std::size_t>::max() / FC14_FRAME_BYTES)
    return FC14_ERROR_ARGUMENT;
  const std::span<std::uint8_t> bytes(static_cast<std::uint8_t*>(pcm), frames * FC14_FRAME_BYTES);
  fc14::render(*module, bytes);
  if (module->stereo_percent != 100) audio::blend_stereo(bytes, module->stereo_percent);
  module->frames += frames;
  return FC14_OK;
}

fc14_result fc14_set_stereo(fc14_module* module, int percent) {
  if (module == nullptr || percent < 0 || percent > 100) return FC14_ERROR_ARGUMENT;
  module->stereo_percent = percent;
  return FC14_OK;
}

fc14_result fc14_set_output(fc14_module* module, std::uint32_t rate,
                            fc14_interpolation interpolation) {
  if (module == nullptr) return FC14_ERROR_ARGUMENT;
  audio::Interpolation q;
  switch (interpolation) {
    case FC14_INTERPOLATION_EXACT: q = audio::Interpolation::exact; break;
    case FC14_INTERPOLATION_LINEAR: q = audio::Interpolation::linear; break;
    case FC14_INTERPOLATION_SMOOTH: q = audio::Interpolation::smooth; break;
    default: return FC14_ERROR_ARGUMENT;
  }
  if (q == audio::Interpolation::exact ? rate != FC14_SAMPLE_RATE
                                       : !audio::listening_supports(rate, q))
    return FC14_ERROR_ARGUMENT;
  module->rate = rate;
  module->interpolation = q;
  fc14::start_over(*module, module->start_entry);  // frames now count at the new rate
  return FC14_OK;
}

fc14_result fc14_start_at(fc14_module* module, std::uint32_t entry) {
  if (module == nullptr || entry >= module->song.replayer.seq_count) return FC14_ERROR_ARGUMENT;
  fc14::start_over(*module, entry);
  return FC14_OK;
}

fc14_result fc14_seek(fc14_module* module, std::uint64_t frame) {
  if (module == nullptr || frame > FC14_MAX_SEEK_FRAMES) return FC14_ERROR_ARGUMENT;
  return fc14::guarded([&] {
    fc14::seek(*module, frame);
    return FC14_OK;
  });
}

fc14_result fc14_get_status(const fc14_module* module, fc14_status* status) {
  if (module == nullptr || status == nullptr) return FC14_ERROR_ARGUMENT;
  const replayer::SongStatus s = replayer::song_status(module->song);
  *status = {};
  status->speed = s.speed;
  status->frames = module->frames;
  if (module->frames == 0) {
    status->entry = module->start_entry;  // the first tick has not run yet
    return FC14_OK;
  }
  status->entry = s.entry;
  status->row = s.row;
  std::copy(s.levels.begin(), s.levels.end(), status->levels);
  return FC14_OK;
}

}  // extern "C"
