// File stamps on POSIX systems (see platform/file_stamp.h): stat's modification and status change
// times in nanoseconds.
#include "platform/file_stamp.h"

#include <sys/stat.h>

#include <ctime>

namespace platform {

namespace {

std::int64_t ns_of(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

}  // namespace

FileStamp file_stamp(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {};
  return {true, static_cast<std::uint64_t>(info.st_size), ns_of(info.st_mtim), ns_of(info.st_ctim)};
}

std::int64_t now_ns() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return ns_of(now);
}

}  // namespace platform
