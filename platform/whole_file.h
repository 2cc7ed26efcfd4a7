// Reading a file whole, with one read into one buffer: the module reader (replayer/module_file.h)
// and the song compiler take their files through here. Only a regular file is read: anything else
// (a pipe, a device, a socket) is refused without waiting for it, and a file larger than the
// caller's limit is refused before anything is allocated; one whose size the system gives as 0 is
// read to its end all the same, up to the limit (read_to_end.h). Reading only; what the bytes are is the
// caller's question. One implementation per system: posix/ (the browser's build too, over
// emscripten's file calls) and win32/. Caller's thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class FileError : std::uint8_t {
  none,
  cannot_open,
  is_directory,
  cannot_read,
  too_large,  // over the caller's limit
  empty,
  not_regular,  // a pipe, a device or a socket
};

struct WholeFile {
  std::vector<std::uint8_t> bytes;  // the whole file; empty unless error is none
  FileError error = FileError::none;
  int system_error = 0;             // errno of a failed open or read, 0 when there is none

  // A file that could not be read, and the system's errno when there is one.
  static WholeFile failure(FileError error, int system_error = 0) {
    return {{}, error, system_error};
  }
};

// The whole of the regular file at `path`, if it holds 1 to `max_bytes` bytes.
WholeFile read_whole_file(const char* path, std::size_t max_bytes);

// Why the file could not be read, e.g. "cannot open the file" (a caller adds the system's reason
// for cannot_open and cannot_read when there is one, and its own words for its limit); "no error"
// for none.
const char* file_error_text(FileError error);

}  // namespace platform
