// The hidden name of a file put in place when whole (see part_file.h), the same on every system.
#include <filesystem>

#include "platform/part_file.h"
#include "platform/utf8_path.h"

namespace platform {

std::string hidden_name(const std::string& final_path, long pid) {
  const std::filesystem::path out = utf8_path(final_path);
  std::string name = ".";
  name += utf8_name(out.filename());
  name += '.';
  name += std::to_string(pid);
  name += ".part";
  return utf8_name(out.parent_path() / utf8_path(name));
}

}  // namespace platform
