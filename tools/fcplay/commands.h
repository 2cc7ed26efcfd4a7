// fcplay's commands behind the command line: describe (--info), render (--wav, --out) and live
// playback. Each takes the parsed options and returns the process's exit code, writing its
// one-line errors (and, on a terminal, the status line or progress bar) to `err`. main.cpp only
// parses.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace fcplay {

constexpr int exit_ok = 0;
constexpr int exit_output_failed = 1;  // no sound device, or the output file could not be written
constexpr int exit_bad_module = 2;     // unreadable, empty, not FC14 or rejected by the checks
constexpr int exit_usage = 2;          // wrong arguments (an --out extension with no format too)

struct Options {
  std::string module;                  // module file
  std::string wav;                     // --wav: render to this file ("-" for standard output)
  std::string out;                     // --out: render to this file in its extension's format
  std::optional<double> seconds;       // --seconds: length of the render or the playback
  std::optional<std::uint32_t> loops;  // --loops: passes of the song (default one, or endless live)
  std::uint32_t from = 0;              // --from: first sequence entry
  int stereo = 100;                    // --stereo: percent of the hard left/right split kept
  std::optional<std::uint32_t> rate;   // --rate: output frames per second
  std::string interpolation;           // --interpolation: exact, linear or smooth (or unset)
  bool info = false;                   // --info: describe instead of playing
  bool json = false;                   // --json: describe as JSON
  bool watch = false;                  // --watch: play a song source, rebuilt as it is saved
};

// Checks the module, then describes, renders or plays it as the options ask.
int run(const Options& options, std::FILE* err);

}  // namespace fcplay
