// A tool's arguments as UTF-8 text on every system. On Windows the C library's argv holds them in
// the ANSI code page, where a name such as "Zürich ♪.fc14" loses its characters before the tool
// sees it, so they come from the wide command line instead; elsewhere argv is taken as it is.
// Main thread, at the start.
#pragma once
#include <string>
#include <vector>

namespace platform {

// The program's name and its arguments, as main's argc and argv give them, in UTF-8.
std::vector<std::string> utf8_arguments(int argc, char** argv);

}  // namespace platform
