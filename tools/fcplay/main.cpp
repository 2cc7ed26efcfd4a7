// fcplay: plays, renders and describes FC14 modules and song sources through the intro's own replayer, mixer and
// stream output. This file only parses the command line (its arguments in UTF-8 on every system);
// tools/fcplay/commands.h does the work. Started with nothing to do in a console window of its
// own (double-clicked on Windows), it says how it is used and keeps the window until a key is
// pressed, as it does after an error there.
#include <CLI/CLI.hpp>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "platform/command_line.h"
#include "platform/terminal.h"
#include "tools/options/decimal.h"
#include "tools/fcplay/commands.h"
#include "tools/fcplay/help_text.h"

namespace {

// A length in seconds: a number from 0 to 10,000,000; not a number and infinities are refused like
// any other value out of the range.
const CLI::Validator seconds_range(
    [](std::string& input) {
      // CLI11 takes an empty string as "passed" and any other text as the error to show, so the
      // good case returns an empty string.
      double value = 0;
      if (CLI::detail::lexical_cast(input, value) && std::isfinite(value) && value >= 0 &&
          value <= 1e7)
        return std::string();
      return "Value " + input + " not in range 0 to 10000000";
    },
    "FLOAT in [0 - 1e7]");

constexpr const char* double_clicked =
    // Lines shorter than the 80 columns of a new console window.
    "fcplay plays FC14 modules and song sources from a command line.\n"
    "Drop a module (.fc14) or a song source (.fcs) on fcplay.exe to play it,\n"
    "or open a command prompt in this folder and type, for example:\n"
    "  fcplay song.fc14\n"
    "  fcplay --help\n";

// Parses the arguments and runs the command.
int parse_and_run(std::vector<std::string>& arguments) {
  CLI::App app{"Plays, renders and describes FC14 modules with the intro's replayer and mixer.",
               "fcplay"};
  const std::vector<fcplay::OutFormat> formats = fcplay::out_formats();
  app.footer(fcplay::help_footer(formats));
  // Options start with "-" everywhere: "/name" is a path, never an option (CLI11's Windows default).
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", "fcplay " TUNNEL_INTRO_VERSION);
  fcplay::Options o;
  app.add_option("module", o.module, "Module file (FC14), or a song source")->required();
  auto* wav = app.add_option("--wav", o.wav,
                             "Render to this WAV file instead of playing ('-': standard output)");
  auto* out = app.add_option("--out", o.out, fcplay::out_option_text(formats))->excludes(wav);
  auto* seconds = app.add_option("--seconds", o.seconds, "Seconds to render or play")
                      ->check(seconds_range);
  app.add_option("--loops", o.loops, "Passes of the song to render or play (1 to 1000)")
      ->transform(tool_options::decimal(1, 1'000))
      ->excludes(seconds);
  app.add_option("--from", o.from, "Start at this sequence entry (from 0)")
      ->transform(tool_options::decimal(0, 4'294'967'295u));
  app.add_option("--stereo", o.stereo, "Percent of the left/right split kept (0 mono to 100)")
      ->transform(tool_options::decimal(0, 100))
      ->capture_default_str();
  app.add_option("--rate", o.rate, "Output rate of a render or of live playback, in Hz (22050 to 192000)")
      ->transform(tool_options::decimal(22'050, 192'000));
  app.add_option("--interpolation", o.interpolation,
                 "How channels are read: exact (the intro's sound, 44100 Hz only), linear or smooth")
      ->check(CLI::IsMember({"exact", "linear", "smooth"}));
  auto* info = app.add_flag("--info", o.info, "Print the module's facts instead of playing");
  app.add_flag("--watch", o.watch, "Play a song source and rebuild it whenever it is saved")
      ->excludes(info)
      ->excludes(wav)
      ->excludes(out);
  app.add_flag("--json", o.json, "With --info: print the facts as JSON")->needs(info);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return fcplay::exit_ok;
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "fcplay: %s\n%s\n", e.what(), fcplay::usage);
    return fcplay::exit_usage;
  }
  if (o.info && (!o.wav.empty() || !o.out.empty())) {
    std::fprintf(stderr, "fcplay: --info and --%s cannot be used together\n%s\n",
                 o.wav.empty() ? "out" : "wav", fcplay::usage);
    return fcplay::exit_usage;
  }
  return fcplay::run(o, stderr);
}

}  // namespace

int main(int argc, char** argv) {
  platform::binary_standard_output();
  platform::utf8_console_text();
  std::vector<std::string> arguments = platform::utf8_arguments(argc, argv);
  const bool own_console = platform::console_is_own();
  if (own_console && arguments.size() <= 1) {
    std::fputs(double_clicked, stderr);
    std::fputs("\nPress a key to close this window.\n", stderr);
    platform::wait_for_key_press();
    return fcplay::exit_usage;
  }
  const int code = parse_and_run(arguments);
  if (own_console && code != fcplay::exit_ok) {
    std::fputs("\nPress a key to close this window.\n", stderr);
    platform::wait_for_key_press();
  }
  // Playback stopped by Ctrl-C or another signal has been shut down cleanly by now; end by that
  // signal, so that a calling shell or script sees how the player ended.
  if (const int signal = platform::TerminalSession::quit_signal(); signal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return code;
}
