// fcplay's song sources: how a file is told apart from a module. A source is compiled in memory by
// the song compiler (songc/compiler.h), the very bytes fcbuild would write. Main thread.
#pragma once
#include <string>

namespace fcplay {

// A module starts with the module magic; a song source is text. So a regular file that is not
// named *.fc14, does not start with the magic and holds no zero byte in its first 256 bytes is a
// source; anything else (a missing, empty or unreadable file too) goes to the library, which says
// what is wrong with it.
bool is_song_source(const std::string& path);

}  // namespace fcplay
