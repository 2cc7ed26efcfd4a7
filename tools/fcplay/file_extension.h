// The extension of a file's name, which tells a module from a song source and names --out's
// format. Names are UTF-8; the system's own separators apply (Windows: either slash).
#pragma once
#include <string>

namespace fcplay {

// The extension of `path`'s file name from its last dot, in lower case (".fc14"), or "".
std::string lower_extension(const std::string& path);

}  // namespace fcplay
