// fcplay's help (see help_text.h).
#include "tools/fcplay/help_text.h"

#include <algorithm>
#include <cstring>

namespace fcplay {

namespace {

// Builds the usage line and the help text from fixed passages plus the list of output formats
// handed in. The format list shapes the option's description, the --out mode's entry, one sentence
// on rates and the example commands, so the help names what the caller's list holds. Nothing here
// is shared or kept between calls. Only the --out entry is wrapped by code, since its length
// depends on the list; the other passages carry their own line breaks.
constexpr std::size_t width = 96;
// Equals the length of the "  fcplay --out FILE MODULE   " label, so wrapped lines continue right
// below the description's first word.
constexpr std::size_t mode_indent = 29;  // where the modes' descriptions start

// `text` wrapped at spaces into lines of at most `width` characters, every line after the first
// indented by `indent` spaces.
std::string wrapped(const std::string& text, std::size_t indent) {
  std::string out, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The indent counts on the first line too, because the caller has already put a label of that
    // width there. With indent 29 and 60 characters in the line, a 6-letter word just fits (29 +
    // 60 + 1 + 6 = 96) and a 7-letter one moves down. A word too long for any line stays whole on
    // its own.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      out += line + "\n" + std::string(indent, ' ');
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    start = end + 1;
  }
  return out + line;
}

// Compares the characters with strcmp, as == on C strings would compare addresses; the dot and the
// case must match.
bool has(const std::vector<OutFormat>& formats, const char* extension) {
  return std::any_of(formats.begin(), formats.end(),
                     [&](const OutFormat& f) { return std::strcmp(f.extension, extension) == 0; });
}

}  // namespace

const char* const usage =
    "usage: fcplay [--wav OUT | --out FILE] [--seconds S | --loops N] [--from ENTRY] "
    "[--stereo PERCENT] [--rate HZ] [--interpolation exact|linear|smooth] "
    "[--info [--json]] [--watch] MODULE";

std::string out_option_text(const std::vector<OutFormat>& formats) {
  std::string text = "Render to this file in its extension's format (";
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (i > 0) text += ' ';
    text += formats[i].extension;
  }
  return text + ")";
}

std::string help_footer(const std::vector<OutFormat>& formats) {
  std::string out_mode = "render to FILE in the format its extension names:";
  for (std::size_t i = 0; i < formats.size(); ++i) {
    // The first-entry test comes before the last-entry one, so a single format gets a plain space
    // and no " or ". Three formats read "A, B or C".
    out_mode += i == 0 ? " " : i + 1 == formats.size() ? " or " : ", ";
    out_mode += formats[i].extension;
    out_mode += " (";
    out_mode += formats[i].name;
    out_mode += ", ";
    out_mode += formats[i].note;
    out_mode += ")";
  }
  const bool opus = has(formats, ".opus");
  // Falls back to WAV so that the examples below don't name a format absent from the list.
  const char* const example = has(formats, ".flac") ? "song.flac" : "song.wav";
  std::string text = "Modes:\n";
  text += R"(  fcplay MODULE              play live until q, Escape or Ctrl-C (or --loops/--seconds);
                             p shows the pattern view under the status line
  fcplay --wav OUT MODULE    render a 16-bit stereo WAV file ('-': standard output)
)";
  // The label stays outside the wrapped text; its width is passed as the indent instead.
  text += "  fcplay --out FILE MODULE   " + wrapped(out_mode, mode_indent) + "\n";
  text += R"(  fcplay --info MODULE       print the module's facts (--json: as JSON)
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
on 50 ticks per second of sound.)";
  // The passage above ends without a line break, so both branches have to supply one.
  text += opus ? " Opus files are rendered straight at 48000 Hz, smooth by default.\n" : "\n";
  text += R"(
Exit codes: 0 done; 1 no sound device, or the output could not be written; 2 wrong arguments
or a module that is missing, unreadable, empty, not FC14 or outside the replayer's limits, or a
song source with errors.

Examples:
  fcplay song.fc14
  fcplay --loops 2 --stereo 60 song.fc14
  fcplay --wav song.wav song.fc14
)";
  // The std::string is needed here: two C strings cannot be joined with +.
  text += std::string("  fcplay --out ") + example + " song.fc14\n";
  text += std::string("  fcplay --out ") + example + " --rate 48000 --interpolation smooth song.fc14\n";
  text += R"(  fcplay song.fcs
  fcplay --wav - --seconds 30 --from 8 song.fc14 | sox -t wav - -n stat
  fcplay --info --json song.fc14)";
  return text;
}

}  // namespace fcplay
