// fcplay's commands behind the command line: each takes the parsed options and returns the
// process's exit code, writing its one-line errors to `err`. main.cpp only parses.
#pragma once
#include <cstdio>
#include <string>

namespace fcplay {

constexpr int exit_ok = 0;
constexpr int exit_output_failed = 1;  // the WAV file could not be written
constexpr int exit_bad_module = 2;     // unreadable, empty or rejected by the checked load

struct Options {
  std::string module;    // module file
  std::string wav;       // --wav: render to this file ("-" for standard output)
  double seconds = 60;   // --seconds: length of the render
};

// Renders the module to a WAV file offline.
int render_wav(const Options& options, std::FILE* err);

// Chooses the command the options ask for.
int run(const Options& options, std::FILE* err);

}  // namespace fcplay
