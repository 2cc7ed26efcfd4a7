// The one line of text for each way reading a module file can fail (see module_file.h), shared
// by the file readers of every system.
#include "platform/whole_file.h"

static_assert(replayer::max_module_file_bytes == 64u << 20, "the text of too_large names the limit");

namespace replayer {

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
