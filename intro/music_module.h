// The module the intro plays, as a view of its bytes: the embedded song, or the placeholder tune
// while the replayer rejects the song. Main thread.
#pragma once
#include <cstdint>
#include <span>

namespace intro {
std::span<const std::uint8_t> music_module();
}
