// Reading a file whole: the bytes of a good file (one of no given size read to its end), and one
// reason for each file that cannot be had (missing, a directory, empty, over the caller's limit, a
// named pipe or a device, which must not block), in the words every reader starts from.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>

namespace platform {
namespace {

std::string temp(const std::string& name) { return ::testing::TempDir() + "whole_file_" + name; }

constexpr std::size_t limit = 1 << 20;

TEST(WholeFile, ReadsTheWholeFile) {
  const std::string path = temp("good.bin");
  const std::vector<std::uint8_t> bytes = {'F', 'C', '1', '4', 0, 0xFF, 7};
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const WholeFile f = read_whole_file(path.c_str(), limit);
  EXPECT_EQ(f.error, FileError::none);
  EXPECT_EQ(f.bytes, bytes);
  EXPECT_EQ(f.system_error, 0);
  std::remove(path.c_str());
}

TEST(WholeFile, EachFileThatCannotBeHadSaysWhy) {
  const std::string empty = temp("empty.bin");
  std::ofstream{empty};
  // Sparse: over the limit, yet it takes no room on the disk.
  const std::string huge = temp("huge.bin");
  std::ofstream{huge};
  ASSERT_EQ(truncate(huge.c_str(), limit + 1), 0);
  struct Case {
    std::string path;
    FileError error;
    const char* text;
    int system_error;
  };
  // A pipe nobody writes to: opening it to read would wait for a writer.
  const std::string fifo = temp("pipe.bin");
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const char* not_regular = "not a regular file (a pipe, a device or a socket)";
  const Case cases[] = {
      {temp("missing.bin"), FileError::cannot_open, "cannot open the file", ENOENT},
      {::testing::TempDir(), FileError::is_directory, "is a directory", 0},
      {empty, FileError::empty, "the file is empty", 0},
      {huge, FileError::too_large, "larger than the reader takes", 0},
      {fifo, FileError::not_regular, not_regular, 0},
      {"/dev/zero", FileError::not_regular, not_regular, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto reading =
        std::async(std::launch::async, [&] { return read_whole_file(c.path.c_str(), limit); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets a blocked open of the pipe go on
      FAIL() << "the read was still waiting after 5 s";
    }
    const WholeFile f = reading.get();
    EXPECT_EQ(f.error, c.error);
    EXPECT_TRUE(f.bytes.empty());
    EXPECT_STREQ(file_error_text(f.error), c.text);
    EXPECT_EQ(f.system_error, c.system_error);
  }
  EXPECT_EQ(read_whole_file(nullptr, limit).error, FileError::cannot_open);
  std::remove(empty.c_str());
  std::remove(huge.c_str());
  std::remove(fifo.c_str());
}

TEST(WholeFile, TheCallersLimitCountsEveryByte) {
  const std::string path = temp("eight.bin");
  std::ofstream(path, std::ios::binary) << "12345678";
  EXPECT_EQ(read_whole_file(path.c_str(), 8).bytes.size(), 8u);
  EXPECT_EQ(read_whole_file(path.c_str(), 7).error, FileError::too_large);
  std::remove(path.c_str());
}

// The system gives the size of the kernel's own text files as 0: they are read to their end, and
// the limit counts what they hold.
TEST(WholeFile, AFileOfNoGivenSizeIsReadToItsEnd) {
  struct stat info {};
  ASSERT_EQ(stat("/proc/self/status", &info), 0);
  ASSERT_EQ(info.st_size, 0);
  const WholeFile f = read_whole_file("/proc/self/status", limit);
  ASSERT_EQ(f.error, FileError::none);
  const std::string text(f.bytes.begin(), f.bytes.end());
  EXPECT_EQ(text.rfind("Name:", 0), 0u) << text.substr(0, 40);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(read_whole_file("/proc/self/status", 100).error, FileError::too_large);
}

}  // namespace
}  // namespace platform
