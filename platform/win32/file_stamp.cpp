// File stamps on Windows (see platform/file_stamp.h): the file's attributes give its size and its
// last write time in 100 ns steps (the C library's stat keeps whole seconds only); the system's
// time comes in the same steps. The name is UTF-8, asked in UTF-16.
#include <windows.h>

#include "platform/file_stamp.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace {

constexpr std::int64_t unix_epoch_in_100ns = 116'444'736'000'000'000;  // since 1601-01-01

std::int64_t ns_of(FILETIME t) {
  const std::int64_t steps =
      static_cast<std::int64_t>((std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
  return (steps - unix_epoch_in_100ns) * 100;
}

}  // namespace

FileStamp file_stamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(wide_text(path).c_str(), GetFileExInfoStandard, &data)) return {};
  return {true, (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
          ns_of(data.ftLastWriteTime)};
}

std::int64_t now_ns() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return ns_of(now);
}

}  // namespace platform
