// The intro's player front end: idle -> open (player_open) -> loaded (player_load) -> playing
// (player_play) -> stopped (player_stop, the replayer all zero again). Caller's thread only; the
// `playing` flag is published with release order because the refill thread is already running.
#include "intro/music.h"

#include "replayer/module_file.h"

namespace intro {

namespace {

// The program's one player: song and output state blocks.
Player player;

}  // namespace

void audio_open(Player& p, audio::FrameHook frame_hook, platform::SoundDevice& device) {
  audio::mixer_reset(p.song.mixer);
  p.song.mixer.frame_hook = frame_hook;
  p.song.mixer.hook_context = &p.song;
  if (audio::output_open(p.output, device, p.song) == 0) p.song.mixer.initialised = 1;
}

void audio_start(Player& p) {
  if (p.song.mixer.initialised == 0) return;
  audio::output_start(p.output);
  if (p.output.output_ok.load() == 0) p.song.mixer.initialised = 0;
}

bool audio_stop(Player& p) {
  if (p.song.mixer.initialised == 0) return audio::output_closed(p.output);
  return audio::output_stop(p.output);
}

bool player_open(Player& p, platform::SoundDevice& device) {
  if (!audio::output_closed(p.output)) return false;  // its thread may still tick the replayer
  replayer::player_reset(p.song.replayer);
  audio_open(p, replayer::song_tick, device);
  p.song.replayer.initialised = 1;
  return true;
}

void player_play(Player& p) {
  if (p.song.replayer.initialised == 0) return;
  audio_start(p);  // the ticks of its prefill find `playing` still 0: 400 ms of silence
  p.song.replayer.playing.store(1);
}

bool player_stop(Player& p) {
  if (!audio_stop(p)) return false;  // the refill thread still runs: its state stays
  replayer::player_reset(p.song.replayer);
  return true;
}

int music_start(Player& p, platform::SoundDevice& device, std::span<const std::uint8_t> image) {
  if (replayer::check_module(image) != replayer::LoadError::none) return 0;
  if (!player_open(p, device)) return 0;
  replayer::player_load(p.song.replayer, image);
  player_play(p);
  return 0;
}

int music_start(Player& p, platform::SoundDevice& device, const char* file_name) {
  const replayer::ModuleFile file = replayer::read_module_file(file_name);
  if (file.error != replayer::FileError::none) return 0;
  return music_start(p, device, file.bytes);
}

void start_music(platform::SoundDevice& device, std::span<const std::uint8_t> song) {
  music_start(player, device, song);
}

std::uint32_t music_late_refills() { return audio::late_refills(player.output); }

}  // namespace intro
