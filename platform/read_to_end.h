// The read at the heart of whole-file reading, the same on every system (whole_file.h): an open
// regular file read into one buffer, as much as its size said, or, when the system gives its size
// as 0 (the kernel's files under /proc say so of text they make when read), to its end, refused as
// too large past the caller's limit. Each system's read_whole_file calls it with its own read call.
// Caller's thread.
#pragma once
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/whole_file.h"

namespace platform {

// `read_some(data, size)` reads up to `size` bytes into `data`: the count read, 0 at the end, or
// a negative count on failure with errno set. `size` is what the system gave, 0 when it gave none.
template <typename ReadSome>
WholeFile read_to_end(ReadSome read_some, std::size_t size, std::size_t max_bytes) {
  // A size given is taken as the most to read (the file may have shrunk since, never grown into
  // the caller's view); without one, one byte past the limit tells a file that is too large.
  const std::size_t most = size > 0 ? size : max_bytes + 1;
  constexpr std::size_t first_unsized = std::size_t{64} << 10;
  WholeFile result;
  result.bytes.resize(size > 0 ? size : std::min(most, first_unsized));
  std::size_t done = 0;
  while (done < most) {
    if (done == result.bytes.size())
      result.bytes.resize(std::min(most, 2 * result.bytes.size()));
    const auto n = read_some(result.bytes.data() + done, result.bytes.size() - done);
    if (n < 0) return WholeFile::failure(FileError::cannot_read, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > max_bytes) return WholeFile::failure(FileError::too_large);
  if (done == 0) return WholeFile::failure(FileError::empty);
  result.bytes.resize(done);
  return result;
}

}  // namespace platform
