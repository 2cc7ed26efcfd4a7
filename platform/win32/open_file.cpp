// Streams on named files on Windows (see open_file.h): the UTF-8 name and the mode in UTF-16.
#include "platform/open_file.h"

#include "platform/win32/wide_text.h"

namespace platform {

std::FILE* open_file(const std::string& path, const char* mode) {
  return _wfopen(wide_text(path).c_str(), wide_text(mode).c_str());
}

}  // namespace platform
