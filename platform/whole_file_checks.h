// Which files every system's whole-file reader takes (see whole_file.h), from what the system says
// of the open file; the reading of one it took is read_to_end.h's. Included by the readers in
// posix/ and win32/ only; the caller's thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/whole_file.h"

namespace platform {

enum class FileKind { regular, directory, other };

// none when a file of this kind and size is read; otherwise why it is not. A size of 0 is no
// refusal: the system gives it for files it makes up as they are read (the kernel's under /proc),
// so those are read to their end and an empty file is found empty by the reading.
constexpr FileError whole_file_refusal(FileKind kind, std::int64_t size, std::size_t max_bytes) {
  if (kind == FileKind::directory) return FileError::is_directory;
  if (kind != FileKind::regular) return FileError::not_regular;
  if (size < 0 || static_cast<std::uintmax_t>(size) > max_bytes) return FileError::too_large;
  return FileError::none;
}

}  // namespace platform
