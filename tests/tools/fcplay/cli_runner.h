// Runs the built fcplay program for the command-line tests: arguments and environment in, exit
// code and both output streams out, with files named after the running test so that tests run
// in parallel share nothing.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/replayer/song_fixtures.h"

namespace fcplay::test {

using namespace replayer::test;

struct Result {
  int code = -1;
  std::string out, err;
};

// A file name of the running test's own, so that tests run in parallel never share files.
inline std::string temp(const std::string& name) {
  return ::testing::TempDir() + "fcplay_cli_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs fcplay with `args` (and environment assignments in `env`), standard input from /dev/null.
inline Result fcplay(const std::string& args, const std::string& env = "") {
  const std::string out = temp("stdout"), err = temp("stderr");
  const std::string command = env + " " FCPLAY_EXE " " + args + " </dev/null >" + out + " 2>" + err;
  const int status = std::system(command.c_str());
  Result r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

inline std::string write_module_file(const std::string& name, const std::vector<std::uint8_t>& image) {
  const std::string path = temp(name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                             static_cast<std::streamsize>(image.size()));
  return path;
}

inline std::uint32_t le32(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | (static_cast<std::uint8_t>(s[at + 1]) << 8) |
         (static_cast<std::uint8_t>(s[at + 2]) << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(s[at + 3])} << 24);
}

inline bool one_line(const std::string& s) { return !s.empty() && s.find('\n') == s.size() - 1; }

}  // namespace fcplay::test
