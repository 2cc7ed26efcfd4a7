// Starting the intro's music: start-up hands the embedded module to the player once, with the
// program's sound device; the music then plays from the audio refill thread. Main thread only.
// Without a sound device, or with a module that cannot be played, the intro runs on silently.
#pragma once
#include <cstdint>

namespace intro {
void start_music();
// Halves of the sound ring refilled too late so far (audio::late_refills); read by the run
// statistics that INTRO_STATS asks for.
std::uint32_t music_late_refills();
}
