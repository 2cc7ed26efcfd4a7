// The player's operations and states: idle -> open (player_open) -> loaded (player_load) ->
// playing (player_play) -> stopped (player_stop, all zero again). Caller's thread only; the
// `playing` flag is published with release order because the refill thread is already running.
#include "replayer/player.h"

#include <atomic>
#include <cstring>

#include "audio/mixer.h"
#include "replayer/module_file.h"
#include "replayer/sequencer.h"

namespace replayer {

namespace {

void render_player_half(void* context) {
  Player& p = *static_cast<Player*>(context);
  audio::render_half(p.mixer, &p.output);
}

void set_flag(std::uint32_t& flag) {
  std::atomic_ref<std::uint32_t>(flag).store(1, std::memory_order_release);
}

}  // namespace

void replay_hook(void* context) {
  Player& p = *static_cast<Player*>(context);
  replay_tick(p.replayer, p.mixer);
}

void player_reset(ReplayerState& state) { std::memset(&state, 0, sizeof state); }

void audio_open(Player& p, audio::FrameHook frame_hook, audio::SoundBackend& backend,
                void* window) {
  audio::mixer_reset(p.mixer);
  p.mixer.frame_hook = frame_hook;
  p.mixer.hook_context = &p;
  if (audio::output_open(p.output, backend, render_player_half, &p, window) == 0)
    p.mixer.initialised = 1;
}

void audio_start(Player& p) {
  if (p.mixer.initialised != 0) audio::output_start(p.output);
}

void audio_stop(Player& p) {
  if (p.mixer.initialised != 0) audio::output_stop(p.output);
}

void player_open(Player& p, audio::SoundBackend& backend, void* window) {
  player_reset(p.replayer);
  audio_open(p, replay_hook, backend, window);
  p.replayer.initialised = 1;
}

void player_play(Player& p) {
  if (p.replayer.initialised == 0) return;
  audio_start(p);  // the ticks of its prefill find `playing` still 0: 400 ms of silence
  set_flag(p.replayer.playing);
}

void player_stop(Player& p) {
  audio_stop(p);  // the refill thread has ended before the state is cleared
  player_reset(p.replayer);
}

int music_start(Player& p, audio::SoundBackend& backend, void* window,
                std::span<const std::uint8_t> image) {
  if (check_module(image) != LoadError::none) return 0;
  player_open(p, backend, window);
  player_load(p.replayer, image);
  player_play(p);
  return 0;
}

int music_start(Player& p, audio::SoundBackend& backend, void* window, const char* file_name) {
  const ModuleFile file = read_module_file(file_name);
  if (file.error != FileError::none) return 0;
  return music_start(p, backend, window, file.bytes);
}

LoadError player_start_offline(Player& p, std::span<const std::uint8_t> image) {
  player_reset(p.replayer);
  audio::mixer_reset(p.mixer);
  p.mixer.frame_hook = replay_hook;
  p.mixer.hook_context = &p;
  const LoadError e = player_load(p.replayer, image);
  if (e != LoadError::none) return e;
  p.mixer.initialised = 1;
  p.replayer.initialised = 1;
  p.replayer.playing = 1;
  return LoadError::none;
}

}  // namespace replayer
