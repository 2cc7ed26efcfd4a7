// fcplay's help (see help_text.h).
#include "tools/fcplay/help_text.h"

namespace fcplay {

namespace {

// ".wav .flac .ogg .opus"
std::string extensions(const std::vector<OutFormat>& formats) {
  std::string list;
  for (const OutFormat& f : formats) {
    if (!list.empty()) list += ' ';
    list += f.extension;
  }
  return list;
}

}  // namespace

const char* const usage =
    "usage: fcplay [--wav OUT | --out FILE] [--seconds S | --loops N] [--from ENTRY] "
    "[--stereo PERCENT] [--rate HZ] [--interpolation exact|linear|smooth] "
    "[--info [--json]] [--watch] MODULE";

std::string out_option_text(const std::vector<OutFormat>& formats) {
  return "Render to this file in its extension's format (" + extensions(formats) + ")";
}

std::string help_footer(const std::vector<OutFormat>& formats) {
  return std::string(R"(Modes:
  fcplay MODULE              play live until q, Escape or Ctrl-C (p shows the pattern view)
  fcplay --wav OUT MODULE    render a 16-bit stereo WAV file ('-': standard output)
)") + "  fcplay --out FILE MODULE   render to FILE in its extension's format (" +
         extensions(formats) + ")\n" +
         R"(  fcplay --info MODULE       print the module's facts (--json: as JSON)
  fcplay --watch SOURCE      play a song source, going on with each saved change of it

MODULE is an FC14 module or a song source, compiled in memory as fcbuild would compile it.
Exit codes: 0 done; 1 no sound device, or the output could not be written; 2 wrong arguments,
or a module or source that cannot be played. The manual page fcplay(1) says the rest.)";
}

}  // namespace fcplay
