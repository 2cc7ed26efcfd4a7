// Loads arbitrary bytes as a module and, when it is accepted, plays its first 200 ms (ten ticks
// and their mixing) offline, checking after every tick that the channels read only inside the
// sample area (checked_playback.h). The quick one of the module targets that play: most of what
// a note start, the first steps of its sequences and the mixer can do shows within ten ticks.
// The C library opens the same bytes beside it: it must give the loader's verdict with the
// loader's reason, and render exactly the same sound, in requests of another size; and a handle
// that seeks into the last tick (skipping the nine before it unmixed) must go on with that sound.
// Then the song plays its first 200 ms again through the listening mixer, at a rate and
// interpolation the input's last byte picks, with the same checks; and at 44,100 Hz beside the
// exact mixer, whose channel registers it must leave the same after every tick.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "fc14/fc14.h"
#include "fuzz/checked_playback.h"

namespace {

constexpr int ticks = 10;  // 200 ms
constexpr std::size_t frames = ticks * audio::tick_frames;
constexpr std::size_t library_request = 700;  // frames

void fail(const char* what) {
  std::fprintf(stderr, "the C library %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const replayer::LoadError checked = fuzz_playback::start(std::span(data, size));
  fc14_module* module = nullptr;
  const fc14_result opened = fc14_open_memory(data, size, &module);
  const bool accepted = checked == replayer::LoadError::none;
  if ((opened == FC14_OK) != accepted || (module != nullptr) != accepted)
    fail("and the loader differ on the module");
  if (!accepted) {
    if (std::strcmp(fc14_error_text(opened), replayer::load_error_text(checked)) != 0)
      fail("gives another reason than the loader");
    return 0;
  }

  static std::uint8_t song_sound[frames * FC14_FRAME_BYTES];
  static std::uint8_t library_sound[frames * FC14_FRAME_BYTES];
  fuzz_playback::play_into(song_sound);
  for (std::size_t at = 0; at < frames; at += library_request) {
    const std::size_t n = std::min(library_request, frames - at);
    if (fc14_render(module, library_sound + at * FC14_FRAME_BYTES, n) != FC14_OK)
      fail("refuses to render");
  }
  fc14_close(module);
  if (std::memcmp(song_sound, library_sound, sizeof song_sound) != 0)
    fail("renders other sound than the song");

  constexpr std::size_t sought = frames - audio::tick_frames / 2;
  fc14_module* seeker = nullptr;
  if (fc14_open_memory(data, size, &seeker) != FC14_OK || fc14_seek(seeker, sought) != FC14_OK ||
      fc14_render(seeker, library_sound, frames - sought) != FC14_OK)
    fail("refuses to seek");
  fc14_close(seeker);
  if (std::memcmp(song_sound + sought * FC14_FRAME_BYTES, library_sound,
                  (frames - sought) * FC14_FRAME_BYTES) != 0)
    fail("goes on with other sound after a seek");

  struct Output {
    std::uint32_t rate;
    audio::Interpolation interpolation;
  };
  constexpr Output outputs[] = {{22'050, audio::Interpolation::smooth},  // the stretched kernel
                                {48'000, audio::Interpolation::smooth},
                                {44'100, audio::Interpolation::linear},
                                {192'000, audio::Interpolation::smooth}};
  const Output& o = outputs[data[size - 1] % std::size(outputs)];
  fuzz_playback::start(std::span(data, size));
  fuzz_playback::play_listening(o.rate, o.interpolation, ticks);
  // Smooth: the longest look ahead.
  fuzz_playback::compare_listening_at_exact_rate(std::span(data, size),
                                                 audio::Interpolation::smooth, ticks);
  return 0;
}
