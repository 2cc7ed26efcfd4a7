// Offline rendering: the WAV header, the offline render's exact length and its halves (the song's
// own sound), and the command's files and exit codes for good and rejected modules.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/replayer/song_fixtures.h"
#include "tools/fcplay/commands.h"
#include "player/module_handle.h"
#include "player/render.h"
#include "player/wav_writer.h"

namespace replayer::test {
namespace {

// Put together byte by byte, so the result depends on neither the host's byte order nor the
// alignment of `p`. The top byte is widened to unsigned before its shift, because a byte of 0x80
// or more shifted by 24 as an int would reach the sign bit.
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

// The stream is a temporary, so it is flushed and closed at the end of its statement and the file
// is complete when the path is returned. No bytes still make a file, which the empty module case
// depends on.
std::string write_temp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A file that cannot be opened reads as no bytes, so callers check the size before they index.
std::vector<std::uint8_t> read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The one sequence entry names pattern 0, the one with rows in it, once, and the value-initialised
// pattern 1 three times.
std::vector<std::uint8_t> tune() {
  ModuleSpec spec = basic_module();
  spec.sequences = {sequence_entry({0, 1, 1, 1}, 2)};
  spec.patterns = {pattern_rows({row(24), row(28), row(31), row(36)}), Block64{}};
  return write_module(spec);
}

// 176,400 bytes of data are one second: 44,100 frames of 4 bytes.
TEST(Wav, HeaderDescribes44100Hz16BitStereo) {
  const auto h = player::wav_header(176'400);
  EXPECT_EQ(std::memcmp(h.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own 8-byte chunk start: of the 44 header bytes 36 are counted,
  // plus the data.
  EXPECT_EQ(le32(&h[4]), 176'400u + 36);
  EXPECT_EQ(std::memcmp(&h[8], "WAVEfmt ", 8), 0);
  EXPECT_EQ(le32(&h[16]), 16u);
  // Format 1 is plain PCM.
  EXPECT_EQ(h[20] | (h[21] << 8), 1);
  EXPECT_EQ(h[22] | (h[23] << 8), 2);
  EXPECT_EQ(le32(&h[24]), 44'100u);
  EXPECT_EQ(le32(&h[28]), 176'400u);
  // A frame is 2 channels of 2 bytes, and 44,100 of them give the byte rate checked above.
  EXPECT_EQ(h[32] | (h[33] << 8), 4);
  EXPECT_EQ(h[34] | (h[35] << 8), 16);
  EXPECT_EQ(std::memcmp(&h[36], "data", 4), 0);
  EXPECT_EQ(le32(&h[40]), 176'400u);
}

// The length is declared at open, as the header goes in front of the data. Four of the eight bytes
// are written without complaint, and the shortfall comes out at close, with the message still
// readable afterwards.
TEST(Wav, WriterReportsAShortfallAndAnUnwritablePath) {
  player::WavWriter short_file;
  ASSERT_TRUE(short_file.open(::testing::TempDir() + "short.wav", 8));
  const std::uint8_t four[4] = {};
  EXPECT_TRUE(short_file.write(four));
  EXPECT_FALSE(short_file.close());
  EXPECT_NE(short_file.error().find("declared 8"), std::string::npos) << short_file.error();
  player::WavWriter nowhere;
  EXPECT_FALSE(nowhere.open(::testing::TempDir() + "no/such/dir/x.wav", 0));
  EXPECT_NE(nowhere.error().find("cannot open"), std::string::npos);
}

TEST(Render, DeliversHalvesAndCutsTheLastToTheExactLength) {
  // 0.3 × 44,100 = 13,230 frames; a negative time gives none rather than wrapping round to a huge
  // count.
  EXPECT_EQ(player::samples_for_seconds(0.3), 13'230u);
  EXPECT_EQ(player::samples_for_seconds(-1), 0u);
  const auto image = tune();
  fc14_module* opened = nullptr;
  ASSERT_EQ(fc14_open_memory(image.data(), image.size(), &opened), FC14_OK);
  const player::ModuleHandle module(opened);
  std::vector<std::size_t> sizes;
  std::vector<std::uint8_t> pcm;
  player::render_samples(module.get(), 13'230, [&](auto block) {
    sizes.push_back(block.size());
    pcm.insert(pcm.end(), block.begin(), block.end());
    return true;
  });
  // 13,230 frames are 52,920 bytes: one full half of 10 ticks (10 × 882 frames × 4 bytes =
  // 35,280), then the 17,640 left over, which is 5 ticks.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{35'280, 17'640}));
  EXPECT_TRUE(pcm == song_pcm(image, 13'230));
  EXPECT_NE(pcm[0] | pcm[1], 0) << "the song's first tick is heard from the first sample";
}

TEST(Command, WritesTheRenderAsAWavFile) {
  const auto image = tune();
  const std::string module = write_temp("tune.fc14", image);
  const std::string out = ::testing::TempDir() + "tune.wav";
  fcplay::Options o;
  o.module = module;
  o.wav = out;
  o.seconds = 0.5;
  ASSERT_EQ(fcplay::run(o, stderr), fcplay::exit_ok);
  const auto wav = read_all(out);
  // Half a second is 22,050 frames of 4 bytes after the 44-byte header. This has to stop the test
  // on a mismatch, since the comparison below walks `wav` for the whole length of `pcm`.
  ASSERT_EQ(wav.size(), 44u + 22'050 * 4);
  EXPECT_EQ(le32(&wav[40]), 22'050u * 4);
  const auto pcm = song_pcm(image, 22'050);
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), wav.begin() + 44));
  std::remove(module.c_str());
  std::remove(out.c_str());
}

TEST(Command, BadModulesGiveOneLineAndExitCode2) {
  auto image = tune();
  image[7] = 5;  // seq_length 5: no entry
  struct Case {
    std::string module;
    const char* message;
  };
  // Building the table writes the first two files, so the image must be damaged before this point;
  // the third path is only named.
  const Case cases[] = {
      {write_temp("bad.fc14", image), "seq_length: no sequence entry"},
      {write_temp("empty.fc14", {}), "the file is empty"},
      {::testing::TempDir() + "missing.fc14", "cannot open the file"},
  };
  for (const Case& c : cases) {
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    fcplay::Options o;
    o.module = c.module;
    o.wav = ::testing::TempDir() + "never.wav";
    o.seconds = 1;
    EXPECT_EQ(fcplay::run(o, err), fcplay::exit_bad_module) << c.module;
    // The messages were written through this same stream, so it has to go back to the start before
    // it can be read.
    std::rewind(err);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
    EXPECT_NE(std::string(line).find(c.message), std::string::npos) << line;
    // A newline at the end also shows that the line fitted the buffer and was not cut at 511
    // characters.
    EXPECT_EQ(std::string(line).back(), '\n');
    EXPECT_EQ(std::fgetc(err), EOF) << "one line only";
    std::fclose(err);
    std::remove(c.module.c_str());
  }
  // The three cases share this output name, so one look after the loop covers them all.
  std::ifstream never(::testing::TempDir() + "never.wav");
  EXPECT_FALSE(never.good()) << "no output file for a rejected module";
}

}  // namespace
}  // namespace replayer::test
