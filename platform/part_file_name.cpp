// The hidden name of a file put in place when whole (see part_file.h), the same on every system.
#include <filesystem>

#include "platform/part_file.h"

namespace platform {

std::string hidden_name(const std::string& final_path, long pid) {
  const std::filesystem::path out(final_path);
  std::string name = ".";
  name += out.filename().string();
  name += '.';
  name += std::to_string(pid);
  name += ".part";
  return (out.parent_path() / name).string();
}

}  // namespace platform
