// The held-note test modules and their render (see held_note.h).
#include "tools/tone_spectrum/held_note.h"

#include <cmath>
#include <memory>

#include "replayer/module_writer.h"
#include "replayer/period_table.h"
#include "replayer/song.h"

namespace tone_spectrum {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr std::uint8_t speed = 15;  // 32 rows of 15 ticks: 9.6 s before the pattern repeats

std::vector<std::int8_t> one_cycle(Wave wave) {
  std::vector<std::int8_t> cycle(cycle_samples);
  for (std::uint32_t i = 0; i < cycle_samples; ++i)
    cycle[i] = static_cast<std::int8_t>(
        wave == Wave::sine ? std::lround(127 * std::sin(2 * pi * i / cycle_samples))
                           : (i < cycle_samples / 2 ? 127 : -127));
  return cycle;
}

}  // namespace

std::string_view wave_name(Wave wave) { return wave == Wave::sine ? "sine" : "pulse"; }

std::vector<std::uint8_t> held_note_module(Wave wave, Note note) {
  using namespace replayer;
  ModuleSpec m;
  // Voice 0 plays pattern 0 (the note on its first row, instrument 0); the others pattern 1,
  // which is empty.
  m.sequences = {sequence_entry({0, 1, 1, 1}, speed)};
  Block64 held{};
  set_row(held, 0, {static_cast<std::uint8_t>(note.index == 0 ? 72 : note.index), 0});
  m.patterns = {held, Block64{}};
  // Instrument 0: waveform 0 (slot 10) at the note's own period, full volume held.
  m.freq_seqs = {block({cmd_start_slot, sample_count, 0, cmd_end})};
  m.vol_seqs = {block({1, 0, 0, 0, 0, 64, cmd_end})};
  m.waveforms[0].length_byte = cycle_samples / 2;
  m.waveforms[0].data = one_cycle(wave);
  return write_module(m);
}

double fundamental_hz(Note note) {
  return static_cast<double>(audio::chip_clock / replayer::period_table[note.index]) /
         cycle_samples;
}

std::vector<std::int16_t> render_song(const std::vector<std::uint8_t>& image, std::uint32_t rate,
                                      audio::Interpolation interpolation, std::size_t frames) {
  auto song = std::make_unique<replayer::Song>();
  replayer::song_start(*song, image);
  std::vector<std::uint8_t> pcm(frames * 4);
  if (interpolation == audio::Interpolation::exact) {
    song->render(pcm);
  } else {
    auto listening = std::make_unique<audio::ListeningMixer>();
    audio::listening_reset(*listening, rate, interpolation);
    audio::render_listening(*listening, song->mixer, pcm);
  }
  std::vector<std::int16_t> samples(frames * 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8);
  return samples;
}

}  // namespace tone_spectrum
