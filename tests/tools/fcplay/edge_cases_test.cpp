// fcplay at its edges, as a careless caller or a hostile file meets it: inputs that are no module
// file (a named pipe with no writer, a device, a file far larger than any module), lengths that
// are no number, and outputs cut short (a file-size limit with its signal and without, a full
// device, a stop signal). Each ends at once with one line and the documented exit code, and no
// output is left under its name or a hidden one; a file that was there before stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/tools/fcplay/cli_runner.h"

namespace fcplay::test {
namespace {

namespace fs = std::filesystem;

// A fresh folder of the running test's own.
std::string folder(const std::string& name) {
  const std::string path = temp(name);
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

std::string listing(const std::string& path) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(path)) names += entry.path().filename().string() + " ";
  return names;
}

TEST(FcplayEdges, InputsThatAreNoModuleFileAreRefusedAtOnce) {
  const std::string dir = folder("inputs");
  const std::string fifo = dir + "/pipe.fc14";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A good song at the start of a gigabyte (sparse: it takes no room on the disk).
  const std::string huge = write_module_file("huge.fc14", plain_song());
  ASSERT_EQ(truncate(huge.c_str(), 1L << 30), 0);
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {huge, "larger than 64 MiB"},
  };
  for (const Case& c : cases) {
    for (const char* mode : {"--info ", "--wav out.wav ", ""}) {
      SCOPED_TRACE(std::string(mode) + c.path);
      // timeout: a call that blocks shows as exit code 124 rather than a hung test.
      const Result r = fcplay(std::string(mode) + c.path, "cd " + dir + " && SDL_AUDIODRIVER=dummy timeout 10");
      EXPECT_EQ(r.code, 2);
      EXPECT_TRUE(one_line(r.err)) << r.err;
      EXPECT_NE(r.err.find(c.path + ": " + c.reason), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(listing(dir), "pipe.fc14 ");
  std::remove(huge.c_str());
}

TEST(FcplayEdges, LengthsThatAreNoNumberOrOutOfRangeAreRefused) {
  const std::string module = write_module_file("plain.fc14", plain_song());
  fs::remove(temp("never.wav"));
  for (const std::string args : {"--seconds nan", "--seconds inf",
                                 "--seconds 1e400", "--from -1", "--from 4294967296"}) {
    for (const std::string& mode : {"--wav " + temp("never.wav") + " ", std::string()}) {
      SCOPED_TRACE(mode + args);
      const Result r = fcplay(mode + args + " " + module, "SDL_AUDIODRIVER=dummy timeout 10");
      EXPECT_EQ(r.code, 2);
      EXPECT_EQ(r.err.rfind("fcplay: " + args.substr(0, args.find(' ')) + ": ", 0), 0u) << r.err;
      EXPECT_LT(r.err.find('\n'), 120u) << "one short line, then the usage: " << r.err;
    }
  }
  EXPECT_FALSE(fs::exists(temp("never.wav")));
}

// Every render format, cut short in a folder that holds one older file of the same name.
TEST(FcplayEdges, OutputsCutShortLeaveNoFileBehind) {
  const std::string module = write_module_file("plain.fc14", plain_song());
  struct Case {
    const char* what;
    std::string shell;   // run before fcplay
    const char* reason;  // in the one line; "" where a signal ends it
  };
  const Case cases[] = {
      {"file-size limit", "ulimit -f 100;", "File too large"},
      {"file-size limit, its signal ignored", "ulimit -f 100; trap '' XFSZ;", "File too large"},
      {"stopped by SIGTERM", "timeout -s TERM 0.5", ""},
  };
  for (const Case& c : cases) {
    for (const std::string name : {"song.wav", "song.flac", "song.ogg", "song.opus"}) {
      SCOPED_TRACE(std::string(c.what) + ": " + name);
      const std::string dir = folder("cut");
      std::ofstream(dir + "/" + name) << "older";
      const std::string option = name == "song.wav" ? "--wav " : "--out ";
      const std::string seconds = c.reason[0] != 0 ? " --seconds 60 " : " --seconds 20000 ";
      const Result r = fcplay(option + name + seconds + module, "cd " + dir + " && " + c.shell);
      if (c.reason[0] != 0) {
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(one_line(r.err)) << r.err;
        EXPECT_NE(r.err.find(name + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
      } else {
        EXPECT_EQ(r.code, 124) << "ended by the signal";
      }
      EXPECT_EQ(listing(dir), name + " ") << "only the older file";
      EXPECT_EQ(slurp(dir + "/" + name), "older");
    }
  }
}

// A device is written as it is (no hidden file beside it): a full one gives the system's reason.
TEST(FcplayEdges, AFullDeviceGivesTheSystemsReason) {
  const std::string module = write_module_file("plain.fc14", plain_song());
  const std::string dir = folder("devices");
  for (const std::string name : {"full.wav", "full.flac", "full.ogg", "full.opus"})
    fs::create_symlink("/dev/full", dir + "/" + name);
  for (const std::string args :
       {"--wav /dev/full", "--out full.wav", "--out full.flac", "--out full.ogg", "--out full.opus"}) {
    SCOPED_TRACE(args);
    // libsndfile leaves the Vorbis encoder's memory behind when finishing the file fails: its
    // own leak, which the leak checker of a sanitizer build would report as fcplay's.
    const Result r = fcplay(args + " --seconds 1 " + module,
                            "cd " + dir + " && ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(one_line(r.err)) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("libsndfile"), std::string::npos) << r.err;
  }
  EXPECT_EQ(listing(dir).size(), std::string("full.wav full.flac full.ogg full.opus ").size());
  const Result null = fcplay("--out " + dir + "/null.wav --seconds 1 " + module,
                             "ln -s /dev/null " + dir + "/null.wav &&");
  EXPECT_EQ(null.code, 0) << null.err;
  EXPECT_TRUE(fs::is_symlink(dir + "/null.wav"));
}

}  // namespace
}  // namespace fcplay::test
