// An output file that appears under its name only when whole: it is written under a hidden name
// beside the final one (".NAME.PID.part", same folder, so the rename stays on one file system),
// renamed into place by commit(), and removed when it is given up, when a write goes past the
// process's file-size limit, or when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the tool. A name
// that is not a regular file (a device such as /dev/null, a named pipe) is written directly.
// The tool's main thread; the signal clean-up runs in the signal handler.
#pragma once
#include <string>

namespace staged_file {

class StagedFile {
 public:
  explicit StagedFile(const std::string& final_path);
  ~StagedFile();  // removes the staged file unless it was committed
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Where to write: the hidden name, or the final one when it is not staged.
  const std::string& path() const { return path_; }
  bool staged() const { return staged_; }

  // Renames the written file onto its final name; false with the system's reason (and the staged
  // file removed) when it cannot be renamed. Close the file first.
  bool commit(std::string& error);
  // Removes the staged file now (nothing happens to a file written directly).
  void discard();

 private:
  std::string final_;
  std::string path_;
  bool staged_ = false;
  int slot_ = -1;  // in the table the signal handler clears
};

}  // namespace staged_file
