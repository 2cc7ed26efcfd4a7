// Whole-file reading on Windows (see whole_file.h): a folder is named as one before anything is
// opened (Windows refuses to open it at all), then the file's kind and size come from the open
// descriptor and it is read in binary mode (read_to_end.h). The name is UTF-8, opened in UTF-16.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/read_to_end.h"
#include "platform/whole_file.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace {

WholeFile read_open_file(int fd, std::size_t max_bytes) {
  struct _stat64 info {};
  if (_fstat64(fd, &info) != 0) return WholeFile::failure(FileError::cannot_read, errno);
  if ((info.st_mode & _S_IFMT) == _S_IFDIR) return WholeFile::failure(FileError::is_directory);
  if ((info.st_mode & _S_IFMT) != _S_IFREG) return WholeFile::failure(FileError::not_regular);
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > max_bytes)
    return WholeFile::failure(FileError::too_large);
  const auto read_some = [fd](std::uint8_t* data, std::size_t size) {
    return _read(fd, data, static_cast<unsigned>(size));
  };
  return read_to_end(read_some, static_cast<std::size_t>(info.st_size), max_bytes);
}

}  // namespace

WholeFile read_whole_file(const char* path, std::size_t max_bytes) {
  if (path == nullptr) return WholeFile::failure(FileError::cannot_open);
  const std::wstring name = wide_text(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return WholeFile::failure(FileError::is_directory);
  errno = 0;
  const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return WholeFile::failure(FileError::cannot_open, errno);
  WholeFile result = read_open_file(fd, max_bytes);
  _close(fd);
  return result;
}

}  // namespace platform
