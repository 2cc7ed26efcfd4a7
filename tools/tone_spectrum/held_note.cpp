// The held-note test modules and their render (see held_note.h).
#include "tools/tone_spectrum/held_note.h"

#include <cmath>
#include <memory>

#include "replayer/module_writer.h"
#include "tests/replayer/module_builders.h"
#include "replayer/period_table.h"
#include "replayer/song.h"

namespace tone_spectrum {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr std::uint8_t speed = 64;  // 32 rows of 64 ticks: 40.96 s before the pattern repeats

}  // namespace

std::string_view wave_name(Wave wave) { return wave == Wave::sine ? "sine" : "square"; }

std::vector<std::int8_t> one_cycle(Wave wave, std::uint32_t cycle) {
  std::vector<std::int8_t> bytes(cycle);
  for (std::uint32_t i = 0; i < cycle; ++i)
    bytes[i] = static_cast<std::int8_t>(wave == Wave::sine
                                            ? std::lround(127 * std::sin(2 * pi * i / cycle))
                                            : (i < cycle / 2 ? 127 : -127));
  return bytes;
}

std::vector<std::uint8_t> held_note_module(const Tone& tone) {
  using namespace replayer;
  ModuleSpec m;
  // Voice 0 plays pattern 0 (the note on its first row, instrument 0); the others pattern 1,
  // which is empty.
  m.sequences = {sequence_entry({0, 1, 1, 1}, speed)};
  Block64 held{};
  // Note 0 is no note: C-1 is written as 72, which the period table maps to the same period.
  const int note = tone.note.index == 0 ? 72 : tone.note.index;
  set_row(held, 0, {static_cast<std::uint8_t>(note), 0});
  m.patterns = {held, Block64{}};
  // Instrument 0: waveform 0 (slot 10) at the note's own period, full volume held.
  m.freq_seqs = {block({cmd_start_slot, sample_count, 0, cmd_end})};
  m.vol_seqs = {block({1, 0, 0, 0, 0, 64, cmd_end})};
  m.waveforms[0].length_byte = static_cast<std::uint8_t>(tone.cycle / 2);
  m.waveforms[0].data = one_cycle(tone.wave, tone.cycle);
  return write_module(m);
}

std::uint32_t source_rate(Note note) {
  return audio::chip_clock / replayer::period_table[static_cast<std::size_t>(note.index)];
}

double fundamental_hz(const Tone& tone) {
  return static_cast<double>(source_rate(tone.note)) / tone.cycle;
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
