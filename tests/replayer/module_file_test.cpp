// Reading a module file: the platform's whole-file reading with the module's own limit, and the
// module's words for a folder and for a file far too large (music_start's file case turns them
// into no music, fcplay and the C library into their one-line messages).
#include "replayer/module_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace replayer {
namespace {

TEST(ModuleFile, TheModulesLimitAndWords) {
  // Sparse: far larger than any module, yet it takes no room on the disk.
  const std::string huge = ::testing::TempDir() + "module_file_huge.fc14";
  std::ofstream{huge};
  ASSERT_EQ(truncate(huge.c_str(), max_module_file_bytes + 1), 0);
  const platform::WholeFile f = read_module_file(huge.c_str());
  EXPECT_EQ(f.error, platform::FileError::too_large);
  EXPECT_STREQ(file_error_reason(f.error), "larger than 64 MiB, far more than any module holds");
  std::remove(huge.c_str());
  EXPECT_STREQ(file_error_reason(read_module_file(::testing::TempDir().c_str()).error),
               "is a directory, not a module file");
  EXPECT_STREQ(file_error_reason(platform::FileError::empty), "the file is empty");
}

}  // namespace
}  // namespace replayer
