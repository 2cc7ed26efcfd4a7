// An output file that appears under its name only when whole: it is written under a hidden name
// beside the final one (".NAME.PID.part", same folder, so the rename stays on one file system),
// renamed into place by commit(), and removed when it is given up, when a write goes past the
// process's file-size limit, or when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the tool (POSIX; on
// Windows a console's Ctrl-C is the tool's own quit request, which closes the file). A name that
// is not a regular file (a device such as /dev/null or NUL, a named pipe) is written directly.
// One implementation per system: posix/ and win32/. The tool's main thread; the signal clean-up
// runs in the signal handler.
#pragma once
#include <string>

namespace platform {

class PartFile {
 public:
  explicit PartFile(const std::string& final_path);
  ~PartFile();  // removes the hidden file unless it was committed
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  // Where to write: the hidden name, or the final one when the file is written directly.
  const std::string& path() const { return path_; }

  // Renames the written file onto its final name; false with the system's reason (and the hidden
  // file removed) when it cannot be renamed. Close the file first.
  bool commit(std::string& error);
  // Removes the hidden file now (nothing happens to a file written directly).
  void discard();

 private:
  std::string final_;
  std::string path_;
  bool hidden_ = false;  // written under the hidden name, not yet renamed or removed
  int slot_ = -1;  // in the table the signal handler clears (POSIX)
};

// ".NAME.PID.part" beside `final_path`: where a PartFile of process `pid` writes.
std::string hidden_name(const std::string& final_path, long pid);

}  // namespace platform
