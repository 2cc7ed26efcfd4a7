// fcplay takes exactly the modules the loader takes: modules at the edges of the format that the
// intro's player loads render, and random damage over a good module is refused by fcplay exactly
// when the loader refuses it, and otherwise plays without reading out of bounds (run under the
// sanitizers to catch the latter).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "tests/replayer/song_fixtures.h"
#include "tools/fcplay/commands.h"
#include "player/module_handle.h"
#include "player/render.h"
#include "player/wav_writer.h"

namespace fcplay::test {
namespace {

using namespace replayer;
using namespace replayer::test;
using Image = std::vector<std::uint8_t>;

std::string write_temp(const std::string& name, const Image& bytes) {
  const std::string path = ::testing::TempDir() + "fcplay_accept_" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// fcplay --wav OUT --seconds S MODULE, run in-process with its messages in a scratch file.
int render_with_fcplay(const std::string& module, const std::string& wav, double seconds) {
  Options o;
  o.module = module;
  o.wav = wav;
  o.seconds = seconds;
  std::FILE* err = std::tmpfile();
  const int code = run(o, err != nullptr ? err : stderr);
  if (err != nullptr) std::fclose(err);
  return code;
}

struct EdgeCase {
  const char* name;
  std::function<void(ModuleSpec&)> shape;
};

// Each count is taken modulo 256, so a table of 256 entries loads as none of that kind, and a
// sample of 32,768 words or more reserves no bytes.
const EdgeCase edges[] = {
    {"256 patterns", [](ModuleSpec& m) { m.patterns.assign(256, pattern_rows({row(24)})); }},
    {"256 frequency sequences", [](ModuleSpec& m) { m.freq_seqs.resize(256, m.freq_seqs[0]); }},
    {"256 volume sequences", [](ModuleSpec& m) { m.vol_seqs.resize(256, m.vol_seqs[0]); }},
    {"a sample of 32,768 words", [](ModuleSpec& m) { m.samples[0].words = 0x8000; }},
};

TEST(ModuleAcceptance, ModulesTheLoaderTakesRenderAsThePlayerPlaysThem) {
  for (const EdgeCase& c : edges) {
    SCOPED_TRACE(c.name);
    ModuleSpec spec = basic_module();
    spec.patterns = {pattern_rows({row(24)})};
    c.shape(spec);
    const Image image = write_module(spec);
    ASSERT_EQ(check_module(image), LoadError::none);
    const std::string module = write_temp("edge.fc14", image);
    const std::string wav = ::testing::TempDir() + "fcplay_accept_edge.wav";
    ASSERT_EQ(render_with_fcplay(module, wav, 0.5), exit_ok);

    const Image pcm = song_pcm(image, 22'050);
    std::ifstream in(wav, std::ios::binary);
    const Image written{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(written.size(), player::wav_header_bytes + pcm.size());
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), written.begin() + player::wav_header_bytes));
    std::remove(module.c_str());
    std::remove(wav.c_str());
  }
}

// Random bytes over a good module: fcplay refuses it exactly when the loader does; what loads
// finds its length within the bound and plays; the sanitizers report any read outside the state.
TEST(ModuleAcceptance, RandomDamageIsRefusedAsTheLoaderRefusesItOrPlaysSafely) {
  const Image good = early_end_song();
  const std::string module = ::testing::TempDir() + "fcplay_accept_damaged.fc14";
  const std::string wav = ::testing::TempDir() + "fcplay_accept_damaged.wav";
  std::mt19937 random(7);
  int accepted = 0;
  for (int round = 0; round < 300; ++round) {
    Image m = good;
    const int hits = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < hits; ++i) m[random() % m.size()] = static_cast<std::uint8_t>(random());
    if (round % 10 != 0) std::copy(module_magic.begin(), module_magic.end(), m.begin());
    std::ofstream(module, std::ios::binary)
        .write(reinterpret_cast<const char*>(m.data()), static_cast<std::streamsize>(m.size()));
    const bool loads = check_module(m) == LoadError::none;
    ASSERT_EQ(render_with_fcplay(module, wav, 0.02), loads ? exit_ok : exit_bad_module)
        << "round " << round << ": " << load_error_text(check_module(m));
    if (!loads) continue;
    ++accepted;
    fc14_module* opened = nullptr;
    ASSERT_EQ(fc14_open_memory(m.data(), m.size(), &opened), FC14_OK);
    const player::ModuleHandle module(opened);
    std::uint64_t ticks = 0;
    ASSERT_EQ(fc14_length_ticks(module.get(), 1, &ticks), FC14_OK);
    EXPECT_LE(ticks, 256u * 32 * 255);
    player::render_samples(module.get(), 44'100, [](auto) { return true; });
  }
  EXPECT_GT(accepted, 50) << "the damage should leave many modules playable";
  std::remove(module.c_str());
  std::remove(wav.c_str());
}

}  // namespace
}  // namespace fcplay::test
