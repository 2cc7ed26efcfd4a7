// Output files put in place when whole, on POSIX systems (see part_file.h). The hidden names live
// in a fixed table that a signal handler can walk with async-signal-safe calls only: it unlinks
// each one, then lets the signal end the process as it would have. The file-size signal is ignored
// once a file is hidden, so an over-limit write fails with EFBIG and the tool's own error path
// cleans up.
#include "platform/part_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

constexpr int slot_count = 16;
constexpr std::size_t path_bytes = 4096;

struct Slot {
  volatile std::sig_atomic_t used = 0;
  char path[path_bytes] = {};
};
Slot slots[slot_count];

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void remove_and_end(int signal) {
  for (Slot& s : slots)
    if (s.used != 0) unlink(s.path);
  std::signal(signal, SIG_DFL);
  std::raise(signal);  // delivered, with its default action, once this handler returns
}

// Once per process, for signals nobody else handles: a handler of the tool's own (a movie's clean
// stop) stays in charge, and a tool that installs one later takes over until it puts ours back.
void take_signals() {
  static bool taken = false;
  if (taken) return;
  taken = true;
  for (const int s : ending_signals) {
    struct sigaction now {};
    if (sigaction(s, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = remove_and_end;
    sigemptyset(&action.sa_mask);
    sigaction(s, &action, nullptr);
  }
  struct sigaction size_limit {};
  if (sigaction(SIGXFSZ, nullptr, &size_limit) == 0 && size_limit.sa_handler == SIG_DFL)
    std::signal(SIGXFSZ, SIG_IGN);
}

int hold(const std::string& path) {
  if (path.size() >= path_bytes) return -1;
  for (int i = 0; i < slot_count; ++i) {
    if (slots[i].used != 0) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slots[i].used = 1;
    return i;
  }
  return -1;
}

void release(int slot) {
  if (slot >= 0) slots[slot].used = 0;
}

// The final name to stage for: a link to a regular file is followed, so that the file it names
// is replaced rather than the link.
std::string target_of(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  const std::filesystem::path target = std::filesystem::canonical(path, ec);
  return ec ? path : target.string();
}

}  // namespace

PartFile::PartFile(const std::string& final_path) : final_(final_path), path_(final_path) {
  struct stat info {};
  if (final_path.empty() || (stat(final_path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)))
    return;  // a device, a pipe or a folder: written (or refused) as it is
  final_ = target_of(final_path);
  path_ = hidden_name(final_, getpid());
  hidden_ = true;
  take_signals();
  slot_ = hold(path_);
}

PartFile::~PartFile() { discard(); }

void PartFile::discard() {
  if (!hidden_) return;
  unlink(path_.c_str());
  release(slot_);
  slot_ = -1;
  hidden_ = false;
}

bool PartFile::commit(std::string& error) {
  if (!hidden_) return true;
  if (std::rename(path_.c_str(), final_.c_str()) != 0) {
    error = std::strerror(errno);
    discard();
    return false;
  }
  release(slot_);
  slot_ = -1;
  hidden_ = false;
  return true;
}

}  // namespace platform
