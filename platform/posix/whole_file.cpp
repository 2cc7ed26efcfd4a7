// Whole-file reading on POSIX systems and in the browser (see whole_file.h). The file is opened
// without blocking, so that opening a named pipe with no writer returns at once; its kind and size
// come from the open descriptor, and only then is the descriptor made blocking again for the read
// (read_to_end.h).
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/read_to_end.h"

namespace platform {

namespace {

WholeFile read_open_file(int fd, std::size_t max_bytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return WholeFile::failure(FileError::cannot_read, errno);
  if (S_ISDIR(info.st_mode)) return WholeFile::failure(FileError::is_directory);
  if (!S_ISREG(info.st_mode)) return WholeFile::failure(FileError::not_regular);
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > max_bytes)
    return WholeFile::failure(FileError::too_large);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return WholeFile::failure(FileError::cannot_read, errno);
  const auto read_some = [fd](std::uint8_t* data, std::size_t size) {
    ssize_t n;
    do {
      n = read(fd, data, size);
    } while (n < 0 && errno == EINTR);
    return n;
  };
  return read_to_end(read_some, static_cast<std::size_t>(info.st_size), max_bytes);
}

}  // namespace

WholeFile read_whole_file(const char* path, std::size_t max_bytes) {
  if (path == nullptr) return WholeFile::failure(FileError::cannot_open);
  errno = 0;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return WholeFile::failure(FileError::cannot_open, errno);
  WholeFile result = read_open_file(fd, max_bytes);
  close(fd);
  return result;
}

}  // namespace platform
