// Output files put in place when whole, on Windows (see part_file.h): the same hidden name beside
// the final one, put in place with MoveFileEx (a plain rename does not replace a file on Windows).
// No signal clean-up: a console's Ctrl-C is the tool's own quit request, which closes the file.
// The names are UTF-8, given to the system in UTF-16.
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/part_file.h"
#include "platform/win32/wide_text.h"

namespace platform {

PartFile::PartFile(const std::string& final_path) : final_(final_path), path_(final_path) {
  struct _stat64 info {};
  if (final_path.empty() ||
      (_wstat64(wide_text(final_path).c_str(), &info) == 0 && (info.st_mode & _S_IFMT) != _S_IFREG))
    return;  // a device such as NUL, or a folder: written (or refused) as it is
  path_ = hidden_name(final_, _getpid());
  hidden_ = true;
}

PartFile::~PartFile() { discard(); }

void PartFile::discard() {
  if (!hidden_) return;
  DeleteFileW(wide_text(path_).c_str());
  hidden_ = false;
}

bool PartFile::commit(std::string& error) {
  if (!hidden_) return true;
  if (!MoveFileExW(wide_text(path_).c_str(), wide_text(final_).c_str(),
                   MOVEFILE_REPLACE_EXISTING)) {
    error = GetLastError() == ERROR_ACCESS_DENIED ? std::strerror(EACCES) : std::strerror(EIO);
    discard();
    return false;
  }
  hidden_ = false;
  return true;
}

}  // namespace platform
