// Offline playback for the module targets that play: one player for every input, the loader's two
// verdicts compared, and a frame hook that runs the replayer's tick and then checks what the mixer
// is about to read. Reads inside the player block cannot be seen by AddressSanitizer, so after
// every tick each channel's playing region and its start/length registers, plus the byte after
// (interpolation), must lie inside the loaded sample area or the mixer's silence.
// Only this file knows how the player is put together and rendered; the targets ask it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "audio/mixer.h"
#include "replayer/loader.h"
#include "replayer/player.h"

namespace fuzz_playback {

// Sound is rendered 200 ms (ten ticks) at a time.
constexpr int ticks_per_render = audio::frames_per_half;

inline replayer::Player& player() {
  static const auto p = std::make_unique<replayer::Player>();
  return *p;
}

inline bool inside(const std::int8_t* first, std::uint64_t bytes, const std::int8_t* area,
                   std::uint64_t area_bytes) {
  return first >= area && first <= area + area_bytes &&
         static_cast<std::uint64_t>(first - area) + bytes <= area_bytes;
}

inline bool readable(const replayer::Player& p, const std::int8_t* first, std::uint32_t bytes) {
  // +1: the byte after the region's last one is read by the interpolation.
  return inside(first, std::uint64_t{bytes} + 1, p.replayer.sample_area,
                sizeof p.replayer.sample_area) ||
         inside(first, std::uint64_t{bytes} + 1, p.mixer.silence, sizeof p.mixer.silence);
}

inline void checked_tick(void* context) {
  replayer::replay_hook(context);
  const auto& p = *static_cast<const replayer::Player*>(context);
  for (const audio::MixChannel& c : p.mixer.channels) {
    if (c.active == 0) continue;
    if (!readable(p, c.play_start, c.play_length) || !readable(p, c.start, c.length)) {
      std::fprintf(stderr, "channel %d reads outside the sample area: play %td+%u, start %td+%u\n",
                   c.number, c.play_start - p.replayer.sample_area, c.play_length,
                   c.start - p.replayer.sample_area, c.length);
      std::abort();
    }
  }
}

// Loads `image` into the player, ready to play from the song's first tick with the checking hook.
// The result is the loader's verdict; a player that disagrees with check_module is a finding.
inline replayer::LoadError start(std::span<const std::uint8_t> image) {
  replayer::Player& p = player();
  const replayer::LoadError checked = replayer::check_module(image);
  if (replayer::player_start_offline(p, image) != checked) {
    std::fprintf(stderr, "the player and check_module disagree about the module\n");
    std::abort();
  }
  p.mixer.frame_hook = checked_tick;
  return checked;
}

// Renders the next `renders` x 200 ms of the started song.
inline void play(int renders) {
  for (int i = 0; i < renders; ++i) audio::render_half(player().mixer, nullptr);
}

inline const replayer::ReplayerState& loaded() { return player().replayer; }

}  // namespace fuzz_playback
