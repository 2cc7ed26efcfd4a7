// fcplay's usage line and the text under --help's options, which lists the --out formats of the
// build at hand (Windows has WAV alone) and gives only examples that work there.
#pragma once
#include <string>
#include <vector>

#include "tools/fcplay/sound_file_writer.h"

namespace fcplay {

extern const char* const usage;

// The --out option's description: "Render to this file in its extension's format (.wav .flac)".
std::string out_option_text(const std::vector<OutFormat>& formats);
// The modes, the rules, the exit codes and the examples, for these --out formats.
std::string help_footer(const std::vector<OutFormat>& formats);

}  // namespace fcplay
