// File name extensions (see file_extension.h).
#include "tools/fcplay/file_extension.h"

#include "platform/utf8_path.h"

namespace fcplay {

// Cuts the extension from a UTF-8 path and lowers only ASCII A to Z, whatever the locale: "A.FC14"
// gives ".fc14".
std::string lower_extension(const std::string& path) {
  std::string extension = platform::utf8_name(platform::utf8_path(path).extension());
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

}  // namespace fcplay
