// Starting the intro's music: the start-up step that hands the intro's module (music_module.h) to
// the player, which then plays from the audio refill thread for as long as the intro runs. Main
// thread, once.
#include "intro/music.h"

#include "audio/sound_backend.h"
#include "intro/music_module.h"
#include "replayer/player.h"

namespace intro {

namespace {

// The program's one player: replayer, mixer and output state blocks.
replayer::Player player;

}  // namespace

void start_music() {
  replayer::music_start(player, audio::default_sound_backend(), nullptr, music_module());
}

std::uint32_t music_late_refills() { return audio::late_refills(player.output); }

}  // namespace intro
