// Loads arbitrary bytes as a module through the checked loader and, when it is accepted, plays
// three seconds of it offline (150 ticks, 15 halves of mixing). libFuzzer hands over a buffer of
// exactly the input's size, so a loader read past the image is an AddressSanitizer report. Reads
// inside the Song block cannot be seen by the sanitizer, so after every tick this target checks
// what the mixer will read: each channel's playing region and its start/length registers, plus the
// byte after (interpolation), lie inside the loaded sample area or the mixer's silence.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "audio/mixer.h"
#include "replayer/loader.h"
#include "replayer/song.h"

namespace {

constexpr int halves_to_play = 15;

bool inside(const std::int8_t* first, std::uint64_t bytes, const std::int8_t* area,
            std::uint64_t area_bytes) {
  return first >= area && first <= area + area_bytes &&
         static_cast<std::uint64_t>(first - area) + bytes <= area_bytes;
}

bool readable(const replayer::Song& p, const std::int8_t* first, std::uint32_t bytes) {
  // +1: the byte after the region's last one is read by the interpolation.
  return inside(first, std::uint64_t{bytes} + 1, p.replayer.sample_area,
                sizeof p.replayer.sample_area) ||
         inside(first, std::uint64_t{bytes} + 1, p.mixer.silence, sizeof p.mixer.silence);
}

void checked_tick(void* context) {
  replayer::song_tick(context);
  const auto& p = *static_cast<const replayer::Song*>(context);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto song = std::make_unique<replayer::Song>();
  static std::uint8_t half[audio::half_bytes];
  replayer::Song& p = *song;
  const std::span<const std::uint8_t> image(data, size);
  const replayer::LoadError checked = replayer::check_module(image);
  if (replayer::song_start(p, image) != checked) std::abort();  // one verdict
  if (checked != replayer::LoadError::none) return 0;
  p.mixer.frame_hook = checked_tick;
  for (int i = 0; i < halves_to_play; ++i) p.render(half);
  return 0;
}
