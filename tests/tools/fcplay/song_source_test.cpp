// fcplay on song sources: a source renders and describes exactly as the module fcbuild compiles
// from it, one with errors lists them and ends with exit code 2, and a file that is neither a
// module nor text still gets the library's own verdict.
#include <gtest/gtest.h>

#include "songc/compiler.h"
#include "tests/tools/fcplay/cli_runner.h"

namespace fcplay::test {
namespace {

const std::string song = SOURCE_DIR "/assets/song/song.fcs";

TEST(FcplaySource, ASourcePlaysAsTheModuleItCompilesTo) {
  const songc::CompileResult compiled = songc::compile_file(song);
  ASSERT_TRUE(compiled.errors.empty());
  const std::string module = write_module_file("song.fc14", compiled.image);
  for (const std::string& mode : {std::string("--seconds 3 --from 4 --wav "),
                                  std::string("--seconds 2 --out ")}) {
    SCOPED_TRACE(mode);
    const std::string ext = mode.find("--out") != std::string::npos ? ".flac" : ".wav";
    const Result from_source = fcplay(mode + temp("source" + ext) + " " + song);
    const Result from_module = fcplay(mode + temp("module" + ext) + " " + module);
    ASSERT_EQ(from_source.code, 0) << from_source.err;
    ASSERT_EQ(from_module.code, 0) << from_module.err;
    const std::string bytes = slurp(temp("source" + ext));
    EXPECT_GT(bytes.size(), 44u);
    EXPECT_TRUE(bytes == slurp(temp("module" + ext)));
  }
  const Result info_source = fcplay("--info --json " + song);
  const Result info_module = fcplay("--info --json " + module);
  ASSERT_EQ(info_source.code, 0);
  // The same facts; only the file's name differs.
  std::string expected = info_module.out;
  expected.replace(expected.find(module), module.size(), song);
  EXPECT_EQ(info_source.out, expected);
}

TEST(FcplaySource, ErrorsAreListedAsTheCompilerGivesThem) {
  const std::string path = temp("broken.fcs");
  std::ofstream(path) << "pattern p\n  C-3:x .*31\nsong\n  p p q p\n";
  for (const std::string& mode : {std::string(), std::string("--info "),
                                  "--wav " + temp("never.wav") + " "}) {
    SCOPED_TRACE(mode);
    const Result r = fcplay(mode + path);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, path + ":2: unknown instrument 'x'\n" + path + ":4: unknown pattern 'q'\n");
  }
  EXPECT_FALSE(std::ifstream(temp("never.wav")).good());
  // Binary bytes that are not a module are the library's to judge, not the compiler's.
  const std::string binary = write_module_file("binary.fcs", {'X', 'C', '1', '4', 0, 1, 2});
  const Result r = fcplay("--info " + binary);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("not an FC14 module"), std::string::npos) << r.err;
}

TEST(FcplaySource, WatchTakesASourceToPlay) {
  const std::string module = write_module_file("plain.fc14", plain_song());
  const Result r = fcplay("--watch " + module);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "fcplay: --watch: " + module + " is no song source\n");
  for (const std::string& args : {"--watch --info " + song, "--watch --wav x.wav " + song,
                                  "--watch --out x.flac " + song}) {
    SCOPED_TRACE(args);
    const Result bad = fcplay(args);
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err.rfind("fcplay: ", 0), 0u) << bad.err;
  }
}

}  // namespace
}  // namespace fcplay::test
