// fcplay --info: the two printed forms of a module's facts (as the library gives them: counts,
// sample and waveform slots, the starting speed and the length of one pass of the song), a plain
// table for people and JSON for programs.
#pragma once
#include <string>

#include "fc14/fc14.h"

namespace fcplay {

std::string info_text(const std::string& file, const fc14_info& facts);
// One JSON object; its keys are listed in fcplay(1), under --json.
std::string info_json(const std::string& file, const fc14_info& facts);

}  // namespace fcplay
