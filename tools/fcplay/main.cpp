// fcplay: plays, renders and describes FC14 modules and song sources through the intro's own replayer, mixer and
// stream output. This file only parses the command line; tools/fcplay/commands.h does the work.
#include <CLI/CLI.hpp>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "platform/terminal.h"
#include "tools/command_line/decimal.h"
#include "tools/fcplay/commands.h"

namespace {

constexpr const char* usage =
    "usage: fcplay [--wav OUT | --out FILE] [--seconds S | --loops N] [--from ENTRY] "
    "[--stereo PERCENT] [--rate HZ] [--interpolation exact|linear|smooth] "
    "[--info [--json]] [--watch] MODULE";

constexpr const char* footer = R"(Modes:
  fcplay MODULE              play live until q, Escape or Ctrl-C (or --loops/--seconds);
                             p shows the pattern view under the status line
  fcplay --wav OUT MODULE    render a 16-bit stereo WAV file ('-': standard output)
  fcplay --out FILE MODULE   render to FILE in the format its extension names: .wav or .flac
                             (both keep every sample), .ogg (Ogg Vorbis) or .opus (Opus, which
                             is always 48,000 Hz)
  fcplay --info MODULE       print the module's facts (--json: as JSON)
  fcplay --watch SOURCE      play a song source, and each time it or a file it includes is saved,
                             compile it again and go on with the new song from the same entry
                             and tick; a source with errors keeps the old song playing and shows
                             its first error ("file:line: message") on the status line

MODULE is an FC14 module or a song source (as fcbuild reads): a file named *.fc14, or that
starts with "FC14" or holds a zero byte in its first 256 bytes, is a module; any other is a
source, compiled in memory into the very module fcbuild would write; a source with errors lists
them as fcbuild does ("file:line: message") and fcplay ends with exit code 2.

A pass of the song runs from its first tick until the song moves on from its last sequence
entry back to entry 0; --loops N plays or renders N passes, and a render without --seconds or
--loops is one pass. With --from ENTRY the song's first row step lands on that entry (every voice
takes its pattern from it), at the speed the song has there when played from the start; the first
pass then ends where the whole song's does, after the last entry. --stereo narrows the hard
left/right split after mixing: 100 (default) keeps the mixer's output unchanged, 0 is mono.
A render is byte for byte what live playback plays after its 400 ms of silent lead-in.

The sound is the intro's own by default: 44,100 Hz, each channel read by the exact mixer, whose
interpolation moves at most a quarter of the way between samples (high notes fold images back
into the audible band). --interpolation linear draws straight lines between samples; smooth is
band-limited (a windowed sinc; the images of held test notes measure 76 dB or more down).
--rate renders (or plays live, the sound device opened at that rate) at any rate from 22050 to
192000 Hz with linear or smooth interpolation, smooth unless told otherwise; the song still moves
on 50 ticks per second of sound. Opus files are rendered straight at 48000 Hz, smooth by default.

Exit codes: 0 done; 1 no sound device, or the output could not be written; 2 wrong arguments
or a module that is missing, unreadable, empty, not FC14 or outside the replayer's limits, or a
song source with errors.

Examples:
  fcplay song.fc14
  fcplay --loops 2 --stereo 60 song.fc14
  fcplay --wav song.wav song.fc14
  fcplay --out song.flac song.fc14
  fcplay --out song.flac --rate 48000 --interpolation smooth song.fc14
  fcplay song.fcs
  fcplay --wav - --seconds 30 --from 8 song.fc14 | sox -t wav - -n stat
  fcplay --info --json song.fc14)";

// A length in seconds: a number from 0 to 10,000,000; not a number and infinities are refused like
// any other value out of the range.
const CLI::Validator seconds_range(
    [](std::string& input) {
      double value = 0;
      if (CLI::detail::lexical_cast(input, value) && std::isfinite(value) && value >= 0 &&
          value <= 1e7)
        return std::string();
      return "Value " + input + " not in range 0 to 10000000";
    },
    "FLOAT in [0 - 1e7]");

}  // namespace

int main(int argc, char** argv) {
  platform::binary_standard_output();
  CLI::App app{"Plays, renders and describes FC14 modules with the intro's replayer and mixer.",
               "fcplay"};
  app.footer(footer);
  // Options start with "-" everywhere: "/name" is a path, never an option (CLI11's Windows default).
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", "fcplay " TUNNEL_INTRO_VERSION);
  fcplay::Options o;
  app.add_option("module", o.module, "Module file (FC14), or a song source")->required();
  auto* wav = app.add_option("--wav", o.wav,
                             "Render to this WAV file instead of playing ('-': standard output)");
  auto* out = app.add_option("--out", o.out,
                 "Render to this file in its extension's format (.wav .flac .ogg .opus)")
      ->excludes(wav);
  auto* seconds = app.add_option("--seconds", o.seconds, "Seconds to render or play")
                      ->check(seconds_range);
  app.add_option("--loops", o.loops, "Passes of the song to render or play (1 to 1000)")
      ->transform(command_line::decimal(1, 1'000))
      ->excludes(seconds);
  app.add_option("--from", o.from, "Start at this sequence entry (from 0)")
      ->transform(command_line::decimal(0, 4'294'967'295u));
  app.add_option("--stereo", o.stereo, "Percent of the left/right split kept (0 mono to 100)")
      ->transform(command_line::decimal(0, 100))
      ->capture_default_str();
  app.add_option("--rate", o.rate, "Output rate of a render or of live playback, in Hz (22050 to 192000)")
      ->transform(command_line::decimal(22'050, 192'000));
  app.add_option("--interpolation", o.interpolation,
                 "How channels are read: exact (the intro's sound, 44100 Hz only), linear or smooth")
      ->check(CLI::IsMember({"exact", "linear", "smooth"}));
  auto* info = app.add_flag("--info", o.info, "Print the module's facts instead of playing");
  app.add_flag("--watch", o.watch, "Play a song source and rebuild it whenever it is saved")
      ->excludes(info)
      ->excludes(wav)
      ->excludes(out);
  app.add_flag("--json", o.json, "With --info: print the facts as JSON")->needs(info);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return fcplay::exit_ok;
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "fcplay: %s\n%s\n", e.what(), usage);
    return fcplay::exit_usage;
  }
  if (o.info && (!o.wav.empty() || !o.out.empty())) {
    std::fprintf(stderr, "fcplay: --info and --%s cannot be used together\n%s\n",
                 o.wav.empty() ? "out" : "wav", usage);
    return fcplay::exit_usage;
  }
  const int code = fcplay::run(o, stderr);
  // Playback stopped by Ctrl-C or another signal has been shut down cleanly by now; end by that
  // signal, so that a calling shell or script sees how the player ended.
  if (const int signal = platform::TerminalSession::quit_signal(); signal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return code;
}
