// Streams on named files on POSIX systems (see open_file.h): names are bytes, taken as they are.
#include "platform/open_file.h"

namespace platform {

std::FILE* open_file(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

}  // namespace platform
