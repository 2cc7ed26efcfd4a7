// Starting the intro's music: the start-up step that hands the embedded module to the player,
// which then plays from the audio refill thread for as long as the intro runs. Main thread, once.
// While the embedded song is missing or rejected, a short placeholder tune built here plays.
#include "intro/music.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "assets/embedded.h"
#include "audio/sound_backend.h"
#include "replayer/module_writer.h"
#include "replayer/player.h"

namespace intro {

namespace {

// The program's one player: replayer, mixer and output state blocks.
replayer::Player player;

using replayer::Block64;
using replayer::block;


// Notes on the rows given as {row, note, instrument}; the note numbers index the period table
// (24 = C, 12 steps an octave).
Block64 pattern(std::initializer_list<std::array<int, 3>> notes) {
  Block64 b{};
  for (const auto& [row, note, instrument] : notes) {
    b[2 * row] = static_cast<std::uint8_t>(note);
    b[2 * row + 1] = static_cast<std::uint8_t>(instrument);
  }
  return b;
}

// Sixteen seconds in C major, C - Am - F - G: a square-wave lead (voice 0), triangle arpeggios
// (voice 1) and a saw bass in two octaves (voices 2 and 3).
std::vector<std::uint8_t> placeholder_module() {
  replayer::ModuleSpec m;
  auto& square = m.waveforms[0];
  auto& saw = m.waveforms[1];
  auto& triangle = m.waveforms[2];
  square.length_byte = saw.length_byte = triangle.length_byte = 16;
  for (int i = 0; i < 32; ++i) {
    square.data.push_back(static_cast<std::int8_t>(i < 16 ? 60 : -60));
    saw.data.push_back(static_cast<std::int8_t>(i * 4 - 64));
    triangle.data.push_back(static_cast<std::int8_t>(i < 16 ? i * 8 - 64 : 192 - i * 8));
  }
  m.freq_seqs = {
      block({0xE2, 10, 0, 0xE1}),                                       // square, the note
      block({0xE2, 11, 0, 0xE1}),                                       // saw, the note
      block({0xE2, 12, 0, 0, 4, 4, 7, 7, 12, 12, 0xE0, 2}),             // major arpeggio
      block({0xE2, 12, 0, 0, 3, 3, 7, 7, 12, 12, 0xE0, 2}),             // minor arpeggio
  };
  m.vol_seqs = {
      block({1, 0, 1, 1, 12, 48, 56, 64, 60, 56, 52, 48, 46, 44, 42, 40, 38, 36, 0xE1}),
      block({1, 1, 0, 0, 0, 64, 60, 56, 52, 48, 44, 40, 36, 32, 0xE1}),
      block({1, 2, 0, 0, 0, 36, 0xE1}),
      block({1, 3, 0, 0, 0, 36, 0xE1}),
      block({1, 1, 0, 0, 0, 40, 36, 32, 28, 24, 20, 0xE1}),
  };
  m.patterns = {
      pattern({{0, 28, 0}, {4, 31, 0}, {8, 36, 0}, {12, 35, 0},
               {16, 31, 0}, {20, 28, 0}, {24, 26, 0}, {28, 28, 0}}),  // 0: lead over C
      pattern({{0, 33, 0}, {4, 36, 0}, {8, 40, 0}, {12, 36, 0},
               {16, 33, 0}, {20, 31, 0}, {24, 28, 0}, {28, 33, 0}}),  // 1: over Am
      pattern({{0, 29, 0}, {4, 33, 0}, {8, 36, 0}, {12, 33, 0},
               {16, 29, 0}, {20, 31, 0}, {24, 33, 0}, {28, 36, 0}}),  // 2: over F
      pattern({{0, 31, 0}, {4, 35, 0}, {8, 38, 0}, {12, 35, 0},
               {16, 31, 0}, {20, 29, 0}, {24, 26, 0}, {28, 23, 0}}),  // 3: over G
      pattern({{0, 24, 2}}),                                          // 4: major chord
      pattern({{0, 24, 3}}),                                          // 5: minor chord
      pattern({{0, 12, 1}, {8, 24, 1}, {16, 12, 1}, {24, 19, 1},
               {4, 12, 4}, {12, 24, 4}, {20, 12, 4}, {28, 19, 4}}),   // 6: bass
  };
  using replayer::sequence_entry;
  m.sequences = {
      sequence_entry({0, 4, 6, 6}, 6, {0, 0, 0, 12}),
      sequence_entry({1, 5, 6, 6}, 0, {0, -3, -3, 9}),
      sequence_entry({2, 4, 6, 6}, 0, {0, -7, -7, 5}),
      sequence_entry({3, 4, 6, 6}, 0, {0, -5, -5, 7}),
  };
  return replayer::write_module(m);
}

}  // namespace

void start_music() {
  audio::SoundBackend& backend = audio::default_sound_backend();
  const std::span<const std::uint8_t> song = assets::song_module();
  if (replayer::check_module(song) == replayer::LoadError::none) {
    replayer::music_start(player, backend, nullptr, song);
    return;
  }
  const std::vector<std::uint8_t> tune = placeholder_module();  // copied by the loader
  replayer::music_start(player, backend, nullptr, tune);
}

std::uint32_t music_late_refills() { return audio::late_refills(player.output); }

}  // namespace intro
