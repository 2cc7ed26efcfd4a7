// Linked into the portable bundle's programs only (packaging/portable.cmake); runs once, on the
// main thread, before main. The bundle's libasound reads ALSA's configuration from
// /usr/share/alsa, where Debian keeps it; on a system that keeps it elsewhere, or has none, it
// would print "Cannot access file /usr/share/alsa/alsa.conf" and find no device. There it is
// pointed at the copy of Debian's configuration in the bundle's share/alsa. A system with its
// own configuration in that place, or ALSA_CONFIG_DIR or ALSA_CONFIG_PATH set, is left as it is.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

const bool alsa_configured = [] {
  if (std::getenv("ALSA_CONFIG_DIR") != nullptr || std::getenv("ALSA_CONFIG_PATH") != nullptr ||
      access("/usr/share/alsa/alsa.conf", R_OK) == 0)
    return false;
  char program[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return false;
  std::string folder(program, static_cast<std::size_t>(length));
  folder.erase(folder.find_last_of('/') + 1);
  const std::string config = folder + "share/alsa";
  if (access((config + "/alsa.conf").c_str(), R_OK) != 0) return false;
  return setenv("ALSA_CONFIG_DIR", config.c_str(), 0) == 0;
}();

}  // namespace
