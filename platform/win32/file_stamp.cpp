// File stamps on Windows (see platform/file_stamp.h): the file's attributes give its size and its
// last write time in 100 ns steps (the C library's stat keeps whole seconds only); its change time
// (contents, attributes or security) comes from a handle opened for its attributes alone, which
// any sharing allows; the system's time comes in the same steps. The name is UTF-8, asked in
// UTF-16.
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

// The change time, or 0 when the file cannot be opened even for its attributes.
std::int64_t changed_ns(const std::string& path) {
  const HANDLE file =
      CreateFileW(wide_text(path).c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  FILE_BASIC_INFO info{};
  const bool known = GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info) != 0;
  CloseHandle(file);
  if (!known) return 0;
  FILETIME t{};
  t.dwLowDateTime = static_cast<DWORD>(info.ChangeTime.QuadPart);
  t.dwHighDateTime = static_cast<DWORD>(info.ChangeTime.QuadPart >> 32);
  return ns_of(t);
}

}  // namespace

FileStamp file_stamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(wide_text(path).c_str(), GetFileExInfoStandard, &data)) return {};
  return {true, (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
          ns_of(data.ftLastWriteTime), changed_ns(path)};
}

std::int64_t now_ns() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return ns_of(now);
}

}  // namespace platform
