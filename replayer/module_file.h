// Reading a module file whole: the platform's whole-file reading (platform/whole_file.h) with the
// module's limit, and what to say when a module file cannot be had. The file case of music_start
// and the C library's fc14_open_file take their modules through here. Caller's thread.
#pragma once
#include <cstddef>

#include "platform/whole_file.h"

namespace replayer {

// No module the replayer could hold comes anywhere near this; every way in refuses more.
constexpr std::size_t max_module_file_bytes = std::size_t{64} << 20;

inline platform::WholeFile read_module_file(const char* path) {
  return platform::read_whole_file(path, max_module_file_bytes);
}

// Why the module file could not be read, e.g. "cannot open the file" (a caller adds the system's
// reason for cannot_open and cannot_read when there is one); "no error" for none.
const char* file_error_reason(platform::FileError error);

}  // namespace replayer
