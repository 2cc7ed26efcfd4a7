// Whole-file reading on POSIX systems and in the browser (see whole_file.h). The file is opened
// without blocking, so that opening a named pipe with no writer returns at once; its kind and size
// come from the open descriptor, and only then is the descriptor made blocking again for the read.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Reads up to bytes.size() bytes; the file may have shrunk since its size was taken, so the bytes
// are cut to what was there. False with errno on a failed read.
bool read_all(int fd, std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return true;
}

WholeFile read_open_file(int fd, std::size_t max_bytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return WholeFile::failure(FileError::cannot_read, errno);
  if (S_ISDIR(info.st_mode)) return WholeFile::failure(FileError::is_directory);
  if (!S_ISREG(info.st_mode)) return WholeFile::failure(FileError::not_regular);
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > max_bytes)
    return WholeFile::failure(FileError::too_large);
  if (info.st_size == 0) return WholeFile::failure(FileError::empty);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return WholeFile::failure(FileError::cannot_read, errno);
  WholeFile result;
  result.bytes.resize(static_cast<std::size_t>(info.st_size));
  errno = 0;
  if (!read_all(fd, result.bytes)) return WholeFile::failure(FileError::cannot_read, errno);
  if (result.bytes.empty()) return WholeFile::failure(FileError::empty);
  return result;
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
