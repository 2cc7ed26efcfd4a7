// The built fcbuild program at its edges, under a memory limit of 1 GB and a time limit: sources,
// includes and --check files that are no regular file, far too large or oddly named, includes that
// pass the limit together, a flood of errors, binary bytes, and memory running out. Each ends with
// exit code 1 and a short, printable report. (Under the address sanitizer, whose shadow memory
// needs far more address space than any limit here, the program runs without one and the memory
// case is left out.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace songc {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::vector<std::string> lines;  // of stderr
};

// A folder of the running test's own (ctest runs the tests side by side), emptied at first use.
std::string dir() {
  static std::string made;
  const std::string path = ::testing::TempDir() + "fcbuild_cli_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  if (made != path) {
    fs::remove_all(path);
    fs::create_directories(path);
    made = path;
  }
  return path;
}

std::string write(const std::string& name, const std::string& text) {
  const std::string path = dir() + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

#ifdef __SANITIZE_ADDRESS__
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif

// fcbuild with `args` in the test's folder, at most 1 GB of address space (`kib` when given) and
// 60 seconds.
Result fcbuild(const std::string& args, long kib = 1'000'000) {
  const std::string err = dir() + "/stderr";
  const std::string limit = address_sanitizer ? "" : "ulimit -v " + std::to_string(kib) + " && ";
  const std::string command = "cd " + dir() + " && " + limit + "timeout 60 " FCBUILD_EXE " " +
                              args + " >/dev/null 2>" + err;
  const int status = std::system(command.c_str());
  Result r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  return r;
}

const std::string song = SOURCE_DIR "/assets/song/song.fcs";

// About `n` bytes of one-letter words on indented lines: the most tokens a source can hold.
std::string words(std::size_t n) {
  std::string line = " ";
  for (int i = 0; i < 30; ++i) line += " a";
  line += "\n";
  std::string text = "sample s\n";
  while (text.size() < n) text += line;
  return text;
}

TEST(FcbuildCli, FilesThatAreNoSourceEndWithOneLine) {
  ASSERT_EQ(mkfifo((dir() + "/pipe.fcs").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir() + "/zero.fcs");
  write("include_zero.fcs", "include /dev/zero\n");
  write("include_link.fcs", "include zero.fcs\n");
  write("include_missing.fcs", "include missing.fcs\n");
  write("include_status.fcs", "include /proc/self/status\n");  // its size is given as 0
  write("big.fcs", std::string(3 << 20, '#'));
  // Names with a line end and a terminal's escape sequence in them, given through the shell.
  const std::string odd_name = "\"$(printf 'odd\\033[31m\\nname')\"";
  struct Case {
    std::string args;
    std::string says;
    std::size_t lines = 1;  // an include that cannot be read also leaves the song block out
    std::string also = {};  // the start of the second line, when given
  };
  const char* not_regular = "not a regular file (a pipe, a device or a socket)";
  const Case cases[] = {
      {"/dev/zero -o out.fc14", "/dev/zero: cannot read the file: not a regular file"},
      {"pipe.fcs -o out.fc14", "pipe.fcs: cannot read the file: not a regular file"},
      {"big.fcs -o out.fc14", "big.fcs: cannot read the file: larger than 2 MiB"},
      {"missing.fcs -o out.fc14", "missing.fcs: cannot read the file: No such file or directory"},
      {odd_name + " -o out.fc14",
       "odd\\x1b[31m\\x0aname: cannot read the file: No such file or directory"},
      {"include_zero.fcs",
       std::string("include_zero.fcs:1: cannot read included file '/dev/zero': ") + not_regular, 2},
      {"include_link.fcs",
       std::string("include_link.fcs:1: cannot read included file 'zero.fcs': ") + not_regular, 2},
      {"include_missing.fcs",
       "include_missing.fcs:1: cannot read included file 'missing.fcs': No such file or "
       "directory",
       2},
      {"include_status.fcs", "include_status.fcs: no song block", 21,
       "/proc/self/status:1: unknown statement 'Name:'"},
      {song + " --check /dev/zero", "/dev/zero: cannot check against it: not a regular file"},
      {song + " --check missing.fc14",
       "missing.fc14: cannot check against it: No such file or directory"},
      {song + " --check " + odd_name,
       "odd\\x1b[31m\\x0aname: cannot check against it: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = fcbuild(c.args);
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(r.lines.size(), c.lines);
    EXPECT_EQ(r.lines[0].find(c.says), 0u) << r.lines[0];
    if (!c.also.empty()) {
      EXPECT_EQ(r.lines[1].find(c.also), 0u) << r.lines[1];
    }
  }
  EXPECT_FALSE(fs::exists(dir() + "/out.fc14"));
}

TEST(FcbuildCli, WhatASourceBringsInIsBoundedAndReportedShort) {
  // Two files that each fit, and together do not.
  write("half.fcs", words(1'200'000));
  write("other_half.fcs", words(1'200'000));
  write("halves.fcs", "include half.fcs\ninclude other_half.fcs\n");
  std::mt19937 random(14);
  const char* const vocabulary[] = {"sample", "tempo", "C-3:i", "x", "12", "song", "end"};
  std::string noise;
  while (noise.size() < 1'000'000) {
    noise += vocabulary[random() % std::size(vocabulary)];
    noise += random() % 6 == 0 ? "\n" : " ";
  }
  write("noise.fcs", noise);
  write("binary.fcs", std::string("\x01\x02\xff\x1b[31mRED\x07 x\n") + std::string(300, 'q') + "\n");
  struct Case {
    std::string args;
    std::string first;  // the start of the first line
    std::size_t most_lines;
  };
  const Case cases[] = {
      {"halves.fcs", "halves.fcs:2: 'other_half.fcs' takes the source with its includes past 2 MiB",
       21},
      {"noise.fcs", "noise.fcs:1: ", 21},
      {"binary.fcs", "binary.fcs:1: unknown statement '\\x01\\x02\\xff\\x1b[31mRED\\x07'", 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = fcbuild(c.args);
    EXPECT_EQ(r.code, 1);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_LE(r.lines.size(), c.most_lines);
    EXPECT_EQ(r.lines[0].find(c.first), 0u) << r.lines[0];
    for (const std::string& line : r.lines) {
      EXPECT_LE(line.size(), 300u);
      for (const char ch : line) ASSERT_TRUE(ch >= 0x20 && ch < 0x7F) << line;
    }
    if (r.lines.size() == c.most_lines) {
      EXPECT_EQ(r.lines.back().rfind("and ", 0), 0u) << r.lines.back();
    }
  }
}

// With too little memory for what the source asks (the largest source takes some 50 MB; the
// program starts in under 8 MB), one line says so.
TEST(FcbuildCli, RunningOutOfMemoryEndsWithOneLine) {
  if (address_sanitizer) GTEST_SKIP() << "no address-space limit under the address sanitizer";
  write("heavy.fcs", words(2'000'000));
  const Result r = fcbuild("heavy.fcs", 20'000);
  EXPECT_EQ(r.code, 1);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0], "fcbuild: out of memory");
}

}  // namespace
}  // namespace songc
