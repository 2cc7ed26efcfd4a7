// What a module reader says when a module file cannot be had (see module_file.h): the platform's
// words, with the module's own for a folder and for its limit.
#include "replayer/module_file.h"

static_assert(replayer::max_module_file_bytes == 64u << 20, "the text of too_large names the limit");

namespace replayer {

const char* file_error_reason(platform::FileError error) {
  switch (error) {
    case platform::FileError::is_directory: return "is a directory, not a module file";
    case platform::FileError::too_large: return "larger than 64 MiB, far more than any module holds";
    default: return platform::file_error_text(error);
  }
}

}  // namespace replayer
