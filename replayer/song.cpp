// The song as a sound source (see song.h). Caller's thread, except render and song_tick, which run
// on the rendering thread.
#include "replayer/song.h"

#include <cstring>

#include "audio/mixer.h"
#include "replayer/sequencer.h"

namespace replayer {

void Song::render(std::span<std::uint8_t> bytes) { audio::render_bytes(mixer, bytes); }

void player_reset(ReplayerState& state) {
  std::memset(static_cast<void*>(&state), 0, sizeof state);
}

void song_tick(void* song) {
  Song& s = *static_cast<Song*>(song);
  replay_tick(s.replayer, s.mixer);
}

void song_reset(Song& s) {
  player_reset(s.replayer);
  audio::mixer_reset(s.mixer);
  s.mixer.frame_hook = song_tick;
  s.mixer.hook_context = &s;
}

LoadError song_start(Song& s, std::span<const std::uint8_t> image) {
  song_reset(s);
  const LoadError e = player_load(s.replayer, image);
  if (e != LoadError::none) return e;
  s.mixer.initialised = 1;
  s.replayer.initialised = 1;
  s.replayer.playing.store(1);
  return LoadError::none;
}

}  // namespace replayer
