// Whole-file reading (see module_file.h). The file is opened without blocking, so that opening a
// named pipe with no writer returns at once; its kind and size come from the open descriptor, and
// only then is the descriptor made blocking again for the read.
#include "replayer/module_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

static_assert(replayer::max_module_file_bytes == 64u << 20, "the text of too_large names the limit");

namespace replayer {

namespace {

ModuleFile failed(FileError error, int system_error = 0) {
  ModuleFile f;
  f.error = error;
  f.system_error = system_error;
  return f;
}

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

ModuleFile read_open_file(int fd, std::size_t max_bytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return failed(FileError::cannot_read, errno);
  if (S_ISDIR(info.st_mode)) return failed(FileError::is_directory);
  if (!S_ISREG(info.st_mode)) return failed(FileError::not_regular);
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > max_bytes)
    return failed(FileError::too_large);
  if (info.st_size == 0) return failed(FileError::empty);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return failed(FileError::cannot_read, errno);
  ModuleFile result;
  result.bytes.resize(static_cast<std::size_t>(info.st_size));
  errno = 0;
  if (!read_all(fd, result.bytes)) return failed(FileError::cannot_read, errno);
  if (result.bytes.empty()) return failed(FileError::empty);
  return result;
}

}  // namespace

ModuleFile read_regular_file(const char* path, std::size_t max_bytes) {
  if (path == nullptr) return failed(FileError::cannot_open);
  errno = 0;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failed(FileError::cannot_open, errno);
  ModuleFile result = read_open_file(fd, max_bytes);
  close(fd);
  return result;
}

const char* file_error_reason(FileError error) {
  switch (error) {
    case FileError::none: return "no error";
    case FileError::cannot_open: return "cannot open the file";
    case FileError::is_directory: return "is a directory, not a module file";
    case FileError::cannot_read: return "cannot read the file";
    case FileError::too_large: return "larger than 64 MiB, far more than any module holds";
    case FileError::empty: return "the file is empty";
    case FileError::not_regular: return "not a regular file (a pipe, a device or a socket)";
  }
  return "cannot read the file";
}

}  // namespace replayer
