// What every system's whole-file reader shares (see whole_file.h): which files it takes, from what
// the system says of the open file, and the reading of one it took. Included by the readers in
// posix/ and win32/ only; the caller's thread.
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/whole_file.h"

namespace platform {

enum class FileKind { regular, directory, other };

// none when a file of this kind and size is read whole; otherwise why it is not.
constexpr FileError whole_file_refusal(FileKind kind, std::int64_t size, std::size_t max_bytes) {
  if (kind == FileKind::directory) return FileError::is_directory;
  if (kind != FileKind::regular) return FileError::not_regular;
  if (size < 0 || static_cast<std::uintmax_t>(size) > max_bytes) return FileError::too_large;
  if (size == 0) return FileError::empty;
  return FileError::none;
}

// The bytes of a file taken at `size` bytes, by read_some(at, count): the bytes read, 0 at the
// end, or below 0 with errno set. The file may have shrunk since its size was taken: the bytes are cut to
// what was there.
template <typename ReadSome>
WholeFile read_taken_file(std::size_t size, ReadSome read_some) {
  WholeFile result;
  result.bytes.resize(size);
  std::size_t done = 0;
  errno = 0;
  while (done < size) {
    const auto n = read_some(result.bytes.data() + done, size - done);
    if (n < 0) return WholeFile::failure(FileError::cannot_read, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  result.bytes.resize(done);
  if (done == 0) return WholeFile::failure(FileError::empty);
  return result;
}

}  // namespace platform
