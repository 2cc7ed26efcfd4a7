// Hostile module files: a table of corruptions of a good fixture, each refused with its reason,
// and random damage that is either refused or plays without reading out of bounds (run under
// the sanitizers to catch the latter).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

#include "audio/mixer.h"
#include "tests/fcplay/song_fixtures.h"
#include "tools/fcplay/module_input.h"
#include "tools/fcplay/render.h"
#include "tools/fcplay/song_length.h"

namespace fcplay::test {
namespace {

using Image = std::vector<std::uint8_t>;

void put32(Image& m, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) m[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

struct Hostile {
  const char* name;
  std::function<void(Image&)> damage;
  const char* reason;  // part of the one-line message
};

const Hostile hostile[] = {
    {"empty", [](Image& m) { m.clear(); }, "the file is empty"},
    {"three bytes", [](Image& m) { m.resize(3); }, "not an FC14 module"},
    {"other magic", [](Image& m) { m[3] = '3'; }, "not an FC14 module"},
    {"text file", [](Image& m) { m.assign({'h', 'e', 'l', 'l', 'o', '\n'}); }, "not an FC14 module"},
    {"cut in the header", [](Image& m) { m.resize(100); }, "180-byte header"},
    {"cut in the sample data", [](Image& m) { m.resize(m.size() - 1); }, "sample_offset"},
    {"no sequence entry", [](Image& m) { put32(m, 4, 12); }, "no sequence entry"},
    {"257 sequence entries", [](Image& m) { put32(m, 4, 257 * 13); }, "more than 256"},
    {"sequence length past the end", [](Image& m) { put32(m, 4, 0xFFFFFFF0u); }, "seq_length"},
    {"patterns past the end", [](Image& m) { put32(m, 8, 0xFFFFFFFFu); }, "pattern_offset"},
    {"frequency sequences past the end", [](Image& m) { put32(m, 20, 1u << 30); }, "freq_offset"},
    {"volume sequences past the end", [](Image& m) { put32(m, 24, static_cast<std::uint32_t>(m.size()) - 1); }, "vol_offset"},
    {"256 patterns", [](Image& m) {
       put32(m, 8, 180);  // pattern data read from the start of the file, all inside it
       put32(m, 12, 256 * 64);
       m.resize(std::max<std::size_t>(m.size(), 180 + 256 * 64));
     }, "more than 255 patterns"},
    {"sample of 32,768 words", [](Image& m) { m[40] = 0x80; m[41] = 0; }, "sample 0"},
    {"too much sample data", [](Image& m) {
       for (int k = 0; k < 10; ++k) { m[40 + 6 * k] = 0x7F; m[41 + 6 * k] = 0xFF; }
     }, "81,920 bytes"},
};

TEST(HostileModules, EachIsRefusedWithItsReason) {
  const Image good = plain_song();
  ASSERT_EQ(module_problem(good), "");
  for (const Hostile& h : hostile) {
    SCOPED_TRACE(h.name);
    Image m = good;
    h.damage(m);
    const std::string problem = module_problem(m);
    EXPECT_NE(problem.find(h.reason), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
  }
}

TEST(HostileModules, FilesThatCannotBeReadNameTheProblem) {
  std::string error;
  EXPECT_FALSE(read_module(::testing::TempDir() + "no-such-module.fc14", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_FALSE(read_module(::testing::TempDir(), error));
  EXPECT_NE(error.find("directory"), std::string::npos) << error;
  const std::string path = ::testing::TempDir() + "good.fc14";
  const Image good = early_end_song();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(good.data()),
                                             static_cast<std::streamsize>(good.size()));
  const auto read = read_module(path, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, good);
  std::remove(path.c_str());
}

// Random bytes over a good module: whatever passes the checks must load, find its length and
// play a second of sound; the sanitizers report any read outside the state.
TEST(HostileModules, RandomDamageIsRefusedOrPlaysSafely) {
  const Image good = early_end_song();
  std::mt19937 random(7);
  auto player = std::make_unique<Song>();
  int accepted = 0;
  for (int round = 0; round < 300; ++round) {
    Image m = good;
    const int hits = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < hits; ++i) m[random() % m.size()] = static_cast<std::uint8_t>(random());
    m[0] = 'F', m[1] = 'C', m[2] = '1', m[3] = '4';
    if (!module_problem(m).empty()) continue;
    ++accepted;
    ASSERT_EQ(prepare_render(*player, m, 0), LoadError::none);
    EXPECT_LE(song_length(player->replayer).ticks, 256u * 32 * 255);
    render_samples(*player, 44'100, 100, [](auto) { return true; });
  }
  EXPECT_GT(accepted, 50) << "the damage should leave many modules playable";
}

}  // namespace
}  // namespace fcplay::test
