// Starting the intro's music: start-up hands the embedded module to the player once, with the
// program's sound device; the music then plays from the audio refill thread. Main thread only.
// Without a sound device, or with a module that cannot be played, the intro runs on silently.
#pragma once

namespace intro {
void start_music();
}
