// Reading module files whole: the bytes of a good file, and one reason for each file that cannot
// be had (missing, a directory, empty, far too large), which music_start's file case turns into
// no music and fcplay into its one-line message.
#include "replayer/module_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

namespace replayer {
namespace {

std::string temp(const std::string& name) { return ::testing::TempDir() + "module_file_" + name; }

TEST(ModuleFile, ReadsTheWholeFile) {
  const std::string path = temp("good.fc14");
  const std::vector<std::uint8_t> bytes = {'F', 'C', '1', '4', 0, 0xFF, 7};
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const ModuleFile f = read_module_file(path.c_str());
  EXPECT_EQ(f.error, FileError::none);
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
    FileError error;
    const char* text;
    int system_error;
  };
  const Case cases[] = {
      {temp("missing.fc14"), FileError::cannot_open, "cannot open the file", ENOENT},
      {::testing::TempDir(), FileError::is_directory, "is a directory, not a module file", 0},
      {empty, FileError::empty, "the file is empty", 0},
      {huge, FileError::too_large, "the file is far larger than any module", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ModuleFile f = read_module_file(c.path.c_str());
    EXPECT_EQ(f.error, c.error);
    EXPECT_TRUE(f.bytes.empty());
    EXPECT_STREQ(file_error_reason(f.error), c.text);
    EXPECT_EQ(f.system_error, c.system_error);
  }
  EXPECT_EQ(read_module_file(nullptr).error, FileError::cannot_open);
  std::remove(empty.c_str());
  std::remove(huge.c_str());
}

}  // namespace
}  // namespace replayer
