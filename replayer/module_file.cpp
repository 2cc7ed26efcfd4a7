// Whole-file reading of modules (see module_file.h).
#include "replayer/module_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace replayer {

namespace {

ModuleFile failed(FileError error, int system_error = 0) {
  ModuleFile f;
  f.error = error;
  f.system_error = system_error;
  return f;
}

}  // namespace

ModuleFile read_module_file(const char* path) {
  if (path == nullptr) return failed(FileError::cannot_open);
  errno = 0;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return failed(FileError::cannot_open, errno);
  struct stat info {};
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    return failed(FileError::is_directory);
  }
  ModuleFile result;
  long size = -1;
  errno = 0;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    result = failed(FileError::cannot_read, errno);
  } else if (size > max_module_file_bytes) {
    result = failed(FileError::too_large);
  } else if (size == 0) {
    result = failed(FileError::empty);
  } else {
    result.bytes.resize(static_cast<std::size_t>(size));
    errno = 0;
    if (std::fread(result.bytes.data(), 1, result.bytes.size(), file) != result.bytes.size())
      result = failed(FileError::cannot_read, errno);
  }
  std::fclose(file);
  return result;
}

const char* file_error_reason(FileError error) {
  switch (error) {
    case FileError::none: return "no error";
    case FileError::cannot_open: return "cannot open the file";
    case FileError::is_directory: return "is a directory, not a module file";
    case FileError::cannot_read: return "cannot read the file";
    case FileError::too_large: return "the file is far larger than any module";
    case FileError::empty: return "the file is empty";
  }
  return "cannot read the file";
}

}  // namespace replayer
