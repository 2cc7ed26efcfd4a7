// fcplay: plays FC14 modules through the intro's own replayer and mixer.
//   fcplay --wav OUT.wav [--seconds S] MODULE   render S seconds (default 60) to a WAV file
#include <CLI/CLI.hpp>
#include <cstdio>

#include "tools/fcplay/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Plays FC14 modules through the intro's replayer and mixer"};
  fcplay::Options options;
  app.add_option("module", options.module, "Module file")->required();
  app.add_option("--wav", options.wav,
                 "Render offline to this 44,100 Hz 16-bit stereo WAV file ('-' for standard "
                 "output), from the song's first tick");
  app.add_option("--seconds", options.seconds, "Seconds of sound to render")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  return fcplay::run(options, stderr);
}
