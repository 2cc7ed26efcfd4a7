// Reading a module file whole, with one read into one buffer: the file case of music_start and
// fcplay both take their modules through here. A file far larger than any module is refused before
// anything is allocated. Reading only; whether the bytes are a module is the loader's question.
// Caller's thread.
#pragma once
#include <cstdint>
#include <vector>

namespace replayer {

// No module the replayer could hold comes anywhere near this.
constexpr long max_module_file_bytes = 64L << 20;

enum class FileError : std::uint8_t {
  none,
  cannot_open,
  is_directory,
  cannot_read,
  too_large,  // over max_module_file_bytes
  empty,
};

struct ModuleFile {
  std::vector<std::uint8_t> bytes;  // the whole file; empty unless error is none
  FileError error = FileError::none;
  int system_error = 0;             // errno of a failed open or read, 0 when there is none
};

ModuleFile read_module_file(const char* path);

// Why the file could not be read, e.g. "cannot open the file" (a caller adds the system's reason
// for cannot_open and cannot_read when there is one); "no error" for none.
const char* file_error_reason(FileError error);

}  // namespace replayer
