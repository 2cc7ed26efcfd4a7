// fcplay's speed goals: an offline render at least 1,000 times faster than real time (a
// three-minute song in under 0.18 s; smooth at 48,000 Hz too, and 400 times at 192,000 Hz) and
// --info on any module in under 50 ms. The render runs the embedded song for 180 s of sound into
// a sink that keeps nothing; --info is measured from the file on disk to the printed JSON, for
// the embedded song and for the longest song a module can hold (256 entries of 32 rows at speed
// 255, about 11.6 hours of sound). And the library's seeks far into a song, as a player's seek
// bar or an endless stream asks them: into the embedded song, which repeats after its first
// pass, and into the longest song, whose first pass outlasts them; and as far as a seek may go
// (2^32 frames) at every rate and interpolation, under a second each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "assets/embedded.h"
#include "replayer/module_writer.h"
#include "player/module_handle.h"
#include "tools/fcplay/module_info.h"
#include "player/render.h"
#include "tests/replayer/longest_song.h"
#include "tests/replayer/module_builders.h"

namespace {

constexpr double render_seconds = 180;

void BM_RenderThreeMinutes(benchmark::State& state) {
  const auto song = assets::song_module();
  fc14_module* opened = nullptr;
  if (fc14_open_memory(song.data(), song.size(), &opened) != FC14_OK) {
    state.SkipWithError("the song does not open");
    return;
  }
  const player::ModuleHandle module(opened);
  fc14_set_stereo(opened, static_cast<int>(state.range(0)));
  const auto rate = static_cast<std::uint32_t>(state.range(1));
  fc14_set_output(opened, rate, static_cast<fc14_interpolation>(state.range(2)));
  const std::uint64_t samples = player::samples_for_seconds(render_seconds, rate);
  std::uint64_t checksum = 0;
  for (auto _ : state) {
    fc14_start_at(opened, 0);
    player::render_samples(opened, samples, [&](std::span<const std::uint8_t> pcm) {
      checksum += pcm[pcm.size() / 2];
      return true;
    });
  }
  benchmark::DoNotOptimize(checksum);
  state.counters["x_real_time"] = benchmark::Counter(
      render_seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderThreeMinutes)
    ->ArgNames({"stereo", "rate", "interpolation"})
    ->Args({100, FC14_SAMPLE_RATE, FC14_INTERPOLATION_EXACT})
    ->Args({60, FC14_SAMPLE_RATE, FC14_INTERPOLATION_EXACT})
    ->Args({100, 48'000, FC14_INTERPOLATION_SMOOTH})    // target: 1,000 times real time
    ->Args({100, 192'000, FC14_INTERPOLATION_SMOOTH})   // target: 400 times
    ->Unit(benchmark::kMillisecond);

std::string write_temp(const char* name, std::span<const std::uint8_t> bytes) {
  const std::string path = std::string("/tmp/") + name + "." + std::to_string(getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

std::vector<std::uint8_t> longest_song() {
  replayer::ModuleSpec m;
  m.patterns = {replayer::pattern_rows({{24, 0}})};
  m.sequences.assign(256, replayer::sequence_entry({0, 0, 0, 0}, 255));
  m.vol_seqs = {replayer::Block64{}};
  m.freq_seqs = {replayer::Block64{}};
  return replayer::write_module(m);
}

// Everything --info --json does: read and check the file, load it, find the facts, print them.
void BM_InfoJson(benchmark::State& state) {
  const std::vector<std::uint8_t> longest = longest_song();
  const auto song = assets::song_module();
  const std::string path =
      state.range(0) == 0 ? write_temp("fcplay_bench_song", song) : write_temp("fcplay_bench_long", longest);
  std::size_t printed = 0;
  for (auto _ : state) {
    fc14_module* opened = nullptr;
    if (fc14_open_file(path.c_str(), &opened) != FC14_OK) {
      state.SkipWithError("the module cannot be read or loaded");
      break;
    }
    const player::ModuleHandle module(opened);
    fc14_info facts;
    fc14_get_info(opened, &facts);
    printed += fcplay::info_json(path, facts).size();
  }
  benchmark::DoNotOptimize(printed);
  std::remove(path.c_str());
  state.SetLabel(state.range(0) == 0 ? "embedded song" : "longest possible song");
}
BENCHMARK(BM_InfoJson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A fresh start, then one seek `hours` into the song (the first seek looks for the repeat).
void BM_SeekFar(benchmark::State& state) {
  const std::vector<std::uint8_t> image =
      state.range(0) == 0 ? std::vector<std::uint8_t>(assets::song_module().begin(),
                                                      assets::song_module().end())
                          : longest_song();
  fc14_module* opened = nullptr;
  if (fc14_open_memory(image.data(), image.size(), &opened) != FC14_OK) {
    state.SkipWithError("the song does not open");
    return;
  }
  const player::ModuleHandle module(opened);
  const auto frame = static_cast<std::uint64_t>(state.range(1)) * 3600 * FC14_SAMPLE_RATE + 12'345;
  for (auto _ : state) {
    fc14_start_at(opened, 0);
    if (fc14_seek(opened, frame) != FC14_OK) state.SkipWithError("the seek was refused");
  }
  state.SetLabel((state.range(0) == 0 ? "embedded song, " : "longest song, ") +
                 std::to_string(state.range(1)) + " h");
}
BENCHMARK(BM_SeekFar)->Args({0, 1})->Args({0, 20})->Args({1, 1})->Args({1, 20})
    ->Unit(benchmark::kMillisecond);

// The longest song sounding all the way, at the rate and interpolation the benchmark's two
// arguments give; null (the benchmark skipped) when it does not open.
player::ModuleHandle open_longest_song(benchmark::State& state) {
  const std::vector<std::uint8_t> image = replayer::test::longest_sounding_song();
  fc14_module* opened = nullptr;
  if (fc14_open_memory(image.data(), image.size(), &opened) != FC14_OK) {
    state.SkipWithError("the song does not open");
    return player::ModuleHandle(nullptr);
  }
  fc14_set_output(opened, static_cast<std::uint32_t>(state.range(0)),
                  static_cast<fc14_interpolation>(state.range(1)));
  return player::ModuleHandle(opened);
}

// A seek to the farthest frame the library allows (2^32, 27 hours at 44,100 Hz and 6.2 hours at
// 192,000 Hz) into the longest song sounding all the way, from a fresh start, at each rate and
// interpolation; the first seek of a handle also looks for the song's repeat. Target: under a
// second each.
void BM_SeekToTheLimit(benchmark::State& state) {
  const player::ModuleHandle module = open_longest_song(state);
  if (!module) return;
  fc14_module* const opened = module.get();
  for (auto _ : state) {
    fc14_start_at(opened, 0);
    if (fc14_seek(opened, FC14_MAX_SEEK_FRAMES) != FC14_OK)
      state.SkipWithError("the seek was refused");
  }
}
BENCHMARK(BM_SeekToTheLimit)
    ->ArgNames({"rate", "interpolation"})
    ->Args({FC14_SAMPLE_RATE, FC14_INTERPOLATION_EXACT})
    ->Args({22'050, FC14_INTERPOLATION_LINEAR})
    ->Args({22'050, FC14_INTERPOLATION_SMOOTH})
    ->Args({48'000, FC14_INTERPOLATION_SMOOTH})
    ->Args({192'000, FC14_INTERPOLATION_LINEAR})
    ->Args({192'000, FC14_INTERPOLATION_SMOOTH})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Watch mode's placing of a new song where the old one plays, as the song swap does it (the entry
// restarted, then a seek to the tick reached in it), at the last tick of the longest entry a
// module allows (speed 255: 8,160 ticks, 163.2 s), at each rate and interpolation. Target: a few
// milliseconds, well inside the 240 ms by which a change is brought in ahead of the tick heard.
void BM_PlaceAtTheEndOfTheLongestEntry(benchmark::State& state) {
  const player::ModuleHandle module = open_longest_song(state);
  if (!module) return;
  fc14_module* const opened = module.get();
  const auto rate = static_cast<std::uint32_t>(state.range(0));
  const std::uint64_t into = std::uint64_t{replayer::test::longest_entry_ticks - 1} * rate / 50;
  for (auto _ : state) {
    fc14_start_at(opened, 3);
    if (fc14_seek(opened, into) != FC14_OK) state.SkipWithError("the seek was refused");
  }
}
BENCHMARK(BM_PlaceAtTheEndOfTheLongestEntry)
    ->ArgNames({"rate", "interpolation"})
    ->Args({FC14_SAMPLE_RATE, FC14_INTERPOLATION_EXACT})
    ->Args({48'000, FC14_INTERPOLATION_SMOOTH})
    ->Args({192'000, FC14_INTERPOLATION_SMOOTH})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
