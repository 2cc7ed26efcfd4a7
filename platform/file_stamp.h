// What a watcher compares of a file to notice a save: whether it is there, its size, its
// modification time to the finest the system keeps (a save within the same second as the last
// one, of the same size, is still a change) and the time of its last change of any kind (a
// permission changed, a modification time set back, the file replaced by another), and the
// system's clock in the same unit to tell how long ago a change was. One implementation per
// system: posix/ and win32/. Any thread.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct FileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // since 1970-01-01 UTC
  std::int64_t changed_ns = 0;   // the last change of the contents or of what the system keeps
                                 // about the file (its status change time), the same way

  bool operator==(const FileStamp&) const = default;
};

// The file at `path` now (exists false when it cannot be looked at).
FileStamp file_stamp(const std::string& path);
// The system's time now, in the unit of FileStamp::modified_ns.
std::int64_t now_ns();

}  // namespace platform
