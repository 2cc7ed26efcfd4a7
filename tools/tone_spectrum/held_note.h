// The listening checks' test modules: one voice holds one note of a one-cycle waveform of 16
// words (32 samples a cycle: a sine or a 50 % pulse) at full volume, with no vibrato or envelope,
// for 9.6 s; the other voices are silent. And the song rendered at a rate and interpolation, as
// a listener's player would render it. Caller's thread.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/listening_mixer.h"

namespace tone_spectrum {

enum class Wave { sine, pulse };

struct Note {
  int index;              // in the period table
  std::string_view name;
};

constexpr Note c3{24, "C-3"};  // period 428: 8,287 Hz, a cycle at 259.0 Hz
constexpr Note b4{47, "B-4"};  // period 113: 31,388 Hz, a cycle at 980.9 Hz
constexpr std::uint32_t cycle_samples = 32;

std::string_view wave_name(Wave wave);

// The module image.
std::vector<std::uint8_t> held_note_module(Wave wave, Note note);

// The waveform's fundamental in hertz: the channel's rate (chip clock / period, truncated) over
// 32 samples a cycle.
double fundamental_hz(Note note);

// `frames` frames (left, right) of the module from its first tick, at `rate` with the
// listening mixer, or with the exact mixer (44,100 Hz only).
std::vector<std::int16_t> render_song(const std::vector<std::uint8_t>& image, std::uint32_t rate,
                                      audio::Interpolation interpolation, std::size_t frames);

}  // namespace tone_spectrum
