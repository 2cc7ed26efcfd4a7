// What an fc14_module handle holds: the module image as opened (kept, so the song can restart),
// the song itself (replayer and mixer, the same source the intro plays), the listening mixer and
// the output chosen, the entry it starts at, the stereo narrowing, the frames rendered since the
// start and, when asked for, the voices' capture for scopes. Used by one thread at a time.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "audio/listening_mixer.h"
#include "audio/voice_capture.h"
#include "fc14/fc14.h"
#include "replayer/song.h"

// Cache-line aligned: the mixer's accumulator at a heap block's chance offset rendered measurably
// slower than in a static block.
struct alignas(64) fc14_module {
  std::vector<std::uint8_t> image;  // checked by the loader when the handle was made
  replayer::Song song;
  audio::ListeningMixer listening;  // reads song.mixer's channels unless the output is exact
  std::uint32_t rate = FC14_SAMPLE_RATE;
  audio::Interpolation interpolation = audio::Interpolation::exact;
  std::uint32_t start_entry = 0;
  int stereo_percent = 100;
  std::uint64_t frames = 0;  // rendered (or skipped by a seek) since the song started
  // Where the song, from its start entry, repeats itself, as far seeks find it: from
  // `repeat_from` frames after the start, every `repeat_frames` frames bring back the very same
  // state. 0 when it is not known; `repeat_looked` once a seek has looked.
  std::uint64_t repeat_from = 0;
  std::uint64_t repeat_frames = 0;
  bool repeat_looked = false;
  // The voices' own sound, kept while scopes are on (fc14_set_scopes): the rings, empty while
  // off, and the capture over them that the song's mixer writes.
  std::vector<std::int16_t> scope_points;
  audio::VoiceCapture scope{};
  std::uint64_t scope_from = 0;  // nothing before this frame is shown (the last restart or seek)
};

namespace fc14 {

// Puts the song back at its first tick, started at `entry` (already checked).
void restart(fc14_module& module, std::uint32_t entry);
// The same for a song seeks have not seen yet (another start entry, or another output rate):
// where they found it repeats is forgotten too.
void start_over(fc14_module& module, std::uint32_t entry);

// The next bytes of the song's sound as the output chosen mixes it (before the stereo narrowing).
inline void render(fc14_module& m, std::span<std::uint8_t> bytes) {
  if (m.interpolation == audio::Interpolation::exact) m.song.render(bytes);
  else audio::render_listening(m.listening, m.song.mixer, bytes);
}

// Points the song's mixer at the handle's capture (a song's reset forgets it) and starts the
// capture afresh at the next frame the mixer will mix; nothing while scopes are off.
void attach_scopes(fc14_module& module);

}  // namespace fc14
