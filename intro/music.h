// Starting the intro's music from the embedded module (start-up step that hands it to the player).
#pragma once

namespace intro {
void start_music();
}
