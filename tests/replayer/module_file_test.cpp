// Reading module files whole: the bytes of a good file (one of no given size read to its end), and
// one reason for each file that cannot be had (missing, a directory, empty, far too large, a named
// pipe or a device, which must not block), which music_start's file case turns into no music and
// fcplay into its one-line message.
#include "replayer/module_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>

namespace replayer {
namespace {

std::string temp(const std::string& name) { return ::testing::TempDir() + "module_file_" + name; }

TEST(ModuleFile, ReadsTheWholeFile) {
  const std::string path = temp("good.fc14");
  const std::vector<std::uint8_t> bytes = {'F', 'C', '1', '4', 0, 0xFF, 7};
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const platform::WholeFile f = read_module_file(path.c_str());
  EXPECT_EQ(f.error, platform::FileError::none);
  EXPECT_EQ(f.bytes, bytes);
  EXPECT_EQ(f.system_error, 0);
  std::remove(path.c_str());
}

TEST(ModuleFile, EachFileThatCannotBeHadSaysWhy) {
  const std::string empty = temp("empty.fc14");
  std::ofstream{empty};
  // Sparse: far larger than any module, yet it takes no room on the disk.
  const std::string huge = temp("huge.fc14");
  std::ofstream{huge};
  ASSERT_EQ(truncate(huge.c_str(), max_module_file_bytes + 1), 0);
  struct Case {
    std::string path;
    platform::FileError error;
    const char* text;
    int system_error;
  };
  // A pipe nobody writes to: opening it to read would wait for a writer.
  const std::string fifo = temp("pipe.fc14");
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const char* not_regular = "not a regular file (a pipe, a device or a socket)";
  const Case cases[] = {
      {temp("missing.fc14"), platform::FileError::cannot_open, "cannot open the file", ENOENT},
      {::testing::TempDir(), platform::FileError::is_directory, "is a directory, not a module file", 0},
      {empty, platform::FileError::empty, "the file is empty", 0},
      {huge, platform::FileError::too_large, "larger than 64 MiB, far more than any module holds", 0},
      {fifo, platform::FileError::not_regular, not_regular, 0},
      {"/dev/zero", platform::FileError::not_regular, not_regular, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto reading = std::async(std::launch::async, [&] { return read_module_file(c.path.c_str()); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets a blocked open of the pipe go on
      FAIL() << "the read was still waiting after 5 s";
    }
    const platform::WholeFile f = reading.get();
    EXPECT_EQ(f.error, c.error);
    EXPECT_TRUE(f.bytes.empty());
    EXPECT_STREQ(file_error_reason(f.error), c.text);
    EXPECT_EQ(f.system_error, c.system_error);
  }
  EXPECT_EQ(read_module_file(nullptr).error, platform::FileError::cannot_open);
  std::remove(empty.c_str());
  std::remove(huge.c_str());
  std::remove(fifo.c_str());
}

TEST(ModuleFile, TheCallersLimitCountsEveryByte) {
  const std::string path = temp("eight.bin");
  std::ofstream(path, std::ios::binary) << "12345678";
  EXPECT_EQ(platform::read_whole_file(path.c_str(), 8).bytes.size(), 8u);
  EXPECT_EQ(platform::read_whole_file(path.c_str(), 7).error, platform::FileError::too_large);
  std::remove(path.c_str());
}

// The system gives the size of the kernel's own text files as 0: they are read to their end, and
// the limit counts what they hold.
TEST(ModuleFile, AFileOfNoGivenSizeIsReadToItsEnd) {
  struct stat info {};
  ASSERT_EQ(stat("/proc/self/status", &info), 0);
  ASSERT_EQ(info.st_size, 0);
  const platform::WholeFile f = platform::read_whole_file("/proc/self/status", 1 << 20);
  ASSERT_EQ(f.error, platform::FileError::none);
  const std::string text(f.bytes.begin(), f.bytes.end());
  EXPECT_EQ(text.rfind("Name:", 0), 0u) << text.substr(0, 40);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(platform::read_whole_file("/proc/self/status", 100).error,
            platform::FileError::too_large);
}

}  // namespace
}  // namespace replayer
