// The song as a sound source (see song.h). Caller's thread, except render and song_tick, which run
// on the rendering thread.
#include "replayer/song.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "audio/mixer.h"
#include "replayer/sequencer.h"

namespace replayer {

void Song::render(std::span<std::uint8_t> bytes) { audio::render_bytes(mixer, bytes); }

// The defaulted == of SongMoment compares every channel field, so the fields a frame recomputes
// are zeroed in a copy; a leftover step or gain would make two equal moments differ.
SongMoment moment_of(const Song& song) {
  SongMoment m;
  m.tick_countdown = song.replayer.tick_countdown;
  m.speed = song.replayer.speed;
  m.song_pos = song.replayer.song_pos;
  std::copy(std::begin(song.replayer.voices), std::end(song.replayer.voices), m.voices);
  for (int c = 0; c < audio::channel_count; ++c) {
    audio::MixChannel channel = song.mixer.channels[c];
    channel.left_gain = channel.right_gain = 0;
    channel.step = channel.step_frac = 0;
    channel.loop_end = 0;
    m.channels[c] = channel;
  }
  m.current_channel = song.mixer.current_channel;
  return m;
}

void player_reset(ReplayerState& state) {
  // SharedFlag has its own copy operations, so the block is not trivially copyable; the cast to
  // void* marks the byte-wise zeroing as intended.
  std::memset(static_cast<void*>(&state), 0, sizeof state);
}

void song_tick(void* song) {
  Song& s = *static_cast<Song*>(song);
  replay_tick(s.replayer, s.mixer);
}

void song_open(Song& s) {
  player_reset(s.replayer);
  audio::mixer_reset(s.mixer);
  // Set after mixer_reset, which zeroes the hook too. The mixer keeps this Song's address, so the
  // Song must not move while it can be rendered.
  s.mixer.frame_hook = song_tick;
  s.mixer.hook_context = &s;
  s.replayer.initialised = 1;
}

void song_play(Song& s) { s.replayer.playing.store(1); }

LoadError song_start(Song& s, std::span<const std::uint8_t> image) {
  song_open(s);
  const LoadError e = player_load(s.replayer, image);
  // `playing` is still 0 here, so replay_tick returns at once.
  if (e != LoadError::none) return e;
  s.mixer.initialised = 1;
  song_play(s);
  return LoadError::none;
}

}  // namespace replayer
