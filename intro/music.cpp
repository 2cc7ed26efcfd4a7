// Placeholder until the replayer arrives: the intro runs silently.
#include "intro/music.h"

namespace intro {
void start_music() {}
}  // namespace intro
