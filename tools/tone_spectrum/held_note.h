// The listening checks' test modules: one voice holds one note of a one-cycle waveform (a sine or
// a square of 8 or 32 samples) at full volume, with no vibrato or envelope, for 40.96 s; the
// other voices are silent. The cycle's own bytes, for resampling them by other means; and the
// song rendered at a rate and interpolation, as a listener's player would render it. Caller's
// thread.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/listening_mixer.h"

namespace tone_spectrum {

enum class Wave { sine, square };

struct Note {
  int index;              // in the period table
  std::string_view name;
};

constexpr Note c1{0, "C-1"};   // period 1,712: 2,071 Hz
constexpr Note c3{24, "C-3"};  // period 428: 8,287 Hz
constexpr Note b4{47, "B-4"};  // period 113: 31,388 Hz

struct Tone {
  Wave wave;
  std::uint32_t cycle;  // samples a cycle: 8 or 32
  Note note;
};

// Seconds a test module holds its note, from its first tick.
constexpr double held_seconds = 40.96;

std::string_view wave_name(Wave wave);

// One cycle of the waveform as the module holds it: a sine rounded to 8 bits, or 127 then -127.
std::vector<std::int8_t> one_cycle(Wave wave, std::uint32_t cycle);

// The module image.
std::vector<std::uint8_t> held_note_module(const Tone& tone);

// Source samples a second of the channel plays: chip clock / period, truncated.
std::uint32_t source_rate(Note note);
// The tone's fundamental in hertz: the source rate over the cycle's samples.
double fundamental_hz(const Tone& tone);

// `frames` frames (left, right) of the module from its first tick, at `rate` with the
// listening mixer, or with the exact mixer (44,100 Hz only).
std::vector<std::int16_t> render_song(const std::vector<std::uint8_t>& image, std::uint32_t rate,
                                      audio::Interpolation interpolation, std::size_t frames);

}  // namespace tone_spectrum
