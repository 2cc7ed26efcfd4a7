// The one line of text for each way reading a whole file can fail (see whole_file.h), shared by
// the readers of every system.
#include "platform/whole_file.h"

namespace platform {

const char* file_error_text(FileError error) {
  switch (error) {
    case FileError::none: return "no error";
    case FileError::cannot_open: return "cannot open the file";
    case FileError::is_directory: return "is a directory";
    case FileError::cannot_read: return "cannot read the file";
    case FileError::too_large: return "larger than the reader takes";
    case FileError::empty: return "the file is empty";
    case FileError::not_regular: return "not a regular file (a pipe, a device or a socket)";
  }
  return "cannot read the file";
}

}  // namespace platform
