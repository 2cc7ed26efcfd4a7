// The intro's player front end: idle -> open (player_open) -> loaded (the checked load) -> playing
// (player_play) -> stopped (player_stop, the replayer all zero again). Caller's thread only; the
// `playing` flag is published with release order because the refill thread is already running.
#include "intro/music.h"

#include "assets/embedded.h"
#include "replayer/module_file.h"

namespace intro {

namespace {

// The program's one player: song and output state blocks.
Player player;

}  // namespace

void audio_open(Player& p, platform::SoundHost& host, platform::WindowToken window) {
  if (audio::output_open(p.output, host, window, p.song) == 0) p.song.mixer.initialised = 1;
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

bool player_open(Player& p, platform::SoundHost& host, platform::WindowToken window) {
  if (!audio::output_closed(p.output)) return false;  // its thread may still tick the replayer
  replayer::song_open(p.song);
  audio_open(p, host, window);
  return true;
}

void player_play(Player& p) {
  if (p.song.replayer.initialised == 0) return;
  audio_start(p);  // the output's lead-in first: the song is asked for its first tick after it
  replayer::song_play(p.song);
}

bool player_stop(Player& p) {
  if (!audio_stop(p)) return false;  // the refill thread still runs: its state stays
  replayer::player_reset(p.song.replayer);
  return true;
}

MusicStart music_start(Player& p, platform::SoundHost& host, std::span<const std::uint8_t> image) {
  if (replayer::check_module(image) != replayer::LoadError::none) return MusicStart::no_module;
  if (!player_open(p, host, host.foreground_window())) return MusicStart::busy;
  replayer::load_checked(p.song.replayer, image);
  player_play(p);
  return p.song.mixer.initialised != 0 ? MusicStart::playing : MusicStart::silent;
}

MusicStart music_start(Player& p, platform::SoundHost& host, const char* file_name) {
  const platform::WholeFile file = replayer::read_module_file(file_name);
  if (file.error != platform::FileError::none) return MusicStart::no_module;
  return music_start(p, host, file.bytes);
}

void start_music(platform::SoundHost& host) { music_start(player, host, assets::song_module()); }

std::uint32_t music_late_refills() { return audio::late_refills(player.output); }

}  // namespace intro
