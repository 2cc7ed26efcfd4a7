// Replayer timings: one replay_tick with four busy voices (a row step on every tick, arpeggios
// looping with 0xE0, vibrato, portamento, pitch bend and a looping envelope), and fcplay's
// offline render of the intro's song to a WAV file, reported as a multiple of real time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "assets/embedded.h"
#include "audio/mixer.h"
#include "replayer/module_writer.h"
#include "replayer/song.h"
#include "replayer/sequencer.h"
#include "player/module_handle.h"
#include "player/render.h"
#include "player/wav_writer.h"
#include "tests/replayer/module_builders.h"

namespace {

using replayer::Block64;
using replayer::block;

// Every row of every voice starts a note, half of them with portamento.
std::vector<std::uint8_t> busy_module() {
  using namespace replayer;
  ModuleSpec m;
  for (int w = 0; w < 4; ++w) {
    m.waveforms[w].length_byte = 16;
    for (int i = 0; i < 32; ++i) m.waveforms[w].data.push_back(static_cast<std::int8_t>(i * (w + 3)));
  }
  m.freq_seqs = {
      block({cmd_start_slot, 10, 0, 4, 7, cmd_bend, 2, 8, 12, cmd_change_slot, 11, 3, cmd_loop, 3}),
      block({cmd_start_slot, 11, 0, cmd_vibrato, 2, 6, 3, 7, cmd_next_sequence, 2}),
      block({cmd_change_slot, 12, 5, 9, cmd_hold, 1, 12, cmd_loop, 2}),
  };
  m.vol_seqs = {
      block({1, 0, 1, 4, 0, 20, 30, 40, 50, 60, cmd_bend, 0xFF, 4, 50, 40, cmd_loop, 6}),
      block({1, 1, 2, 3, 0, 64, 60, cmd_hold, 1, 50, 40, cmd_loop, 5}),
  };
  Block64 p{};
  for (std::uint32_t row = 0; row < replayer::rows_per_pattern; ++row)
    replayer::set_row(p, row, {static_cast<std::uint8_t>(20 + (row * 5) % 24),
                               static_cast<std::uint8_t>((row & 1) | (row % 4 == 0 ? 0x80 : 0))});
  m.patterns = {p, p};
  m.sequences = {replayer::sequence_entry({0, 1, 0, 1}, 1, {0, 12, -12, 5}),
                 replayer::sequence_entry({1, 0, 1, 0}, 0, {3, 7, 0, -5})};
  return replayer::write_module(m);
}

void BM_ReplayTickFourBusyVoices(benchmark::State& state) {
  auto song = std::make_unique<replayer::Song>();
  const auto image = busy_module();
  if (replayer::song_start(*song, image) != replayer::LoadError::none) {
    state.SkipWithError("module rejected");
    return;
  }
  for (auto _ : state) {
    replayer::replay_tick(song->replayer, song->mixer);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReplayTickFourBusyVoices);

// The intro's song, or the busy module while the song is not in the build.
std::vector<std::uint8_t> song() {
  const auto s = assets::song_module();
  if (replayer::check_module(s) == replayer::LoadError::none) return {s.begin(), s.end()};
  return busy_module();
}

// fcplay --wav: render and write 60 s of the song; the counter is seconds of sound per second.
void BM_FcplayWavSixtySeconds(benchmark::State& state) {
  const auto image = song();
  fc14_module* opened = nullptr;
  fc14_open_memory(image.data(), image.size(), &opened);
  const player::ModuleHandle module(opened);
  const std::uint64_t samples = player::samples_for_seconds(60);
  for (auto _ : state) {
    player::WavWriter wav;
    wav.open("/dev/null", static_cast<std::uint32_t>(samples * player::wav_frame_bytes));
    fc14_start_at(opened, 0);
    player::render_samples(opened, samples,
                           [&](std::span<const std::uint8_t> pcm) { return wav.write(pcm); });
    if (!wav.close()) state.SkipWithError("write failed");
  }
  state.counters["x_realtime"] =
      benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FcplayWavSixtySeconds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
