// Reading a file whole, with one read into one buffer: the file case of music_start and the C
// library's fc14_open_file take their modules through here, and the song compiler its sources.
// Only a regular file is read: anything else (a pipe, a device, a socket) is refused without
// waiting for it, and a file larger than the caller's limit is refused before anything is
// allocated. Reading only; whether the bytes are a module is the loader's question. Caller's thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace replayer {

// No module the replayer could hold comes anywhere near this; every way in refuses more.
constexpr std::size_t max_module_file_bytes = std::size_t{64} << 20;

enum class FileError : std::uint8_t {
  none,
  cannot_open,
  is_directory,
  cannot_read,
  too_large,  // over the limit
  empty,
  not_regular,  // a pipe, a device or a socket
};

struct ModuleFile {
  std::vector<std::uint8_t> bytes;  // the whole file; empty unless error is none
  FileError error = FileError::none;
  int system_error = 0;             // errno of a failed open or read, 0 when there is none

  // A file that could not be read, and the system's errno when there is one.
  static ModuleFile failure(FileError error, int system_error = 0) {
    return {{}, error, system_error};
  }
};

// The whole of the regular file at `path`, if it holds 1 to `max_bytes` bytes.
ModuleFile read_regular_file(const char* path, std::size_t max_bytes);

inline ModuleFile read_module_file(const char* path) {
  return read_regular_file(path, max_module_file_bytes);
}

// Why the file could not be read, e.g. "cannot open the file" (a caller adds the system's reason
// for cannot_open and cannot_read when there is one); "no error" for none.
const char* file_error_reason(FileError error);

}  // namespace replayer
