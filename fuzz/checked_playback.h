// Offline playback for the module targets that play: one song for every input, the loader's two
// verdicts compared, and a frame hook that runs the replayer's tick and then checks what the mixer
// is about to read. Reads inside the song block cannot be seen by AddressSanitizer, so after
// every tick each channel's playing region and its start/length registers, plus the byte after
// (interpolation), must lie inside the loaded sample area or the mixer's silence. The listening
// mixer reads the same registers and nothing beyond them, so the same checks hold for it; at
// 44,100 Hz it must also move the channels exactly as the exact mixer does.
// Only this file knows how the song is put together and rendered; the targets ask it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "audio/channels.h"
#include "audio/listening_mixer.h"
#include "replayer/loader.h"
#include "replayer/song.h"

namespace fuzz_playback {

inline replayer::Song& song() {
  static const auto s = std::make_unique<replayer::Song>();
  return *s;
}

inline bool inside(const std::int8_t* first, std::uint64_t bytes, const std::int8_t* area,
                   std::uint64_t area_bytes) {
  return first >= area && first <= area + area_bytes &&
         static_cast<std::uint64_t>(first - area) + bytes <= area_bytes;
}

inline bool readable(const replayer::Song& p, const std::int8_t* first, std::uint32_t bytes) {
  // +1: the byte after the region's last one is read by the interpolation.
  return inside(first, std::uint64_t{bytes} + 1, p.replayer.sample_area,
                sizeof p.replayer.sample_area) ||
         inside(first, std::uint64_t{bytes} + 1, p.mixer.silence, sizeof p.mixer.silence);
}

inline void checked_tick(void* context) {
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

// Loads `image` into the song, ready to play from its first tick with the checking hook. The
// result is the loader's verdict; a song start that disagrees with check_module is a finding.
inline replayer::LoadError start(std::span<const std::uint8_t> image) {
  replayer::Song& s = song();
  const replayer::LoadError checked = replayer::check_module(image);
  if (replayer::song_start(s, image) != checked) {
    std::fprintf(stderr, "the song start and check_module disagree about the module\n");
    std::abort();
  }
  s.mixer.frame_hook = checked_tick;
  return checked;
}

// Sound is asked for 4,000 bytes at a time, as a device would, so that ticks are cut at the end
// of a request and finished by the next.
constexpr std::size_t request_bytes = 4000;

// Renders the next out.size() bytes of the started song into `out`.
inline void play_into(std::span<std::uint8_t> out) {
  for (std::size_t at = 0; at < out.size(); at += request_bytes)
    song().render(out.subspan(at, std::min(request_bytes, out.size() - at)));
}

// Renders the next `ticks` x 20 ms of the started song, and drops them.
inline void play(int ticks) {
  static std::uint8_t request[request_bytes];
  for (long left = long{ticks} * audio::tick_bytes; left > 0; left -= request_bytes)
    play_into(std::span(request, std::min<long>(left, request_bytes)));
}

// Renders the next `ticks` ticks of the started song with the listening mixer at `rate`, and
// drops them.
inline void play_listening(std::uint32_t rate, audio::Interpolation interpolation, int ticks) {
  static const auto listening = std::make_unique<audio::ListeningMixer>();
  static std::uint8_t request[request_bytes];
  audio::listening_reset(*listening, rate, interpolation);
  for (long left = long{ticks} * rate / 50 * 4; left > 0; left -= request_bytes)
    audio::render_listening(*listening, song().mixer,
                            std::span(request, std::min<long>(left, request_bytes)));
}

// Plays `image` (an accepted module) for `ticks` ticks twice side by side, with the exact mixer
// and with the listening mixer at the exact mixer's rate, and aborts at the first tick after
// which a channel's region, position, state or gains differ.
inline void compare_listening_at_exact_rate(std::span<const std::uint8_t> image,
                                            audio::Interpolation interpolation, int ticks) {
  static const auto exact = std::make_unique<replayer::Song>();
  static const auto heard = std::make_unique<replayer::Song>();
  static const auto listening = std::make_unique<audio::ListeningMixer>();
  static std::uint8_t pcm[audio::tick_bytes];
  replayer::song_start(*exact, image);
  replayer::song_start(*heard, image);
  audio::listening_reset(*listening, platform::sound_rate, interpolation);
  for (int t = 0; t < ticks; ++t) {
    exact->render(pcm);
    audio::render_listening(*listening, heard->mixer, pcm);
    for (int n = 0; n < audio::channel_count; ++n) {
      const audio::MixChannel& a = exact->mixer.channels[n];
      const audio::MixChannel& b = heard->mixer.channels[n];
      if (a.active != b.active || a.play_start - exact->replayer.sample_area !=
                                      b.play_start - heard->replayer.sample_area ||
          a.play_length != b.play_length || a.pos != b.pos || a.pos_frac != b.pos_frac ||
          a.left_gain != b.left_gain || a.right_gain != b.right_gain) {
        std::fprintf(stderr, "tick %d, channel %d: the listening mixer moves it otherwise\n", t, n);
        std::abort();
      }
    }
  }
}

inline const replayer::ReplayerState& loaded() { return song().replayer; }

}  // namespace fuzz_playback
