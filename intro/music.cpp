// The intro's player front end: idle -> open (player_open) -> loaded (player_load) -> playing
// (player_play) -> stopped (player_stop, the replayer all zero again). Caller's thread only; the
// `playing` flag is published with release order because the refill thread is already running.
#include "intro/music.h"

#include <cstdio>
#include <vector>

namespace intro {

namespace {

// The program's one player: song and output state blocks.
Player player;

// Larger files are not modules the replayer could hold; they are refused before allocating.
constexpr long max_module_file_bytes = 64L << 20;

// Reads a whole file; empty when it cannot be opened or read, or holds nothing.
std::vector<std::uint8_t> read_file(const char* file_name) {
  std::vector<std::uint8_t> data;
  if (file_name == nullptr) return data;
  std::FILE* f = std::fopen(file_name, "rb");
  if (f == nullptr) return data;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size > 0 && size <= max_module_file_bytes && std::fseek(f, 0, SEEK_SET) == 0) {
    data.resize(static_cast<std::size_t>(size));
    if (std::fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
  }
  std::fclose(f);
  return data;
}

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
  const std::vector<std::uint8_t> image = read_file(file_name);
  if (image.empty()) return 0;
  return music_start(p, device, image);
}

void start_music(platform::SoundDevice& device, std::span<const std::uint8_t> song) {
  music_start(player, device, song);
}

std::uint32_t music_late_refills() { return audio::late_refills(player.output); }

}  // namespace intro
