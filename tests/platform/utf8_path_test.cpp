// File names in UTF-8 through std::filesystem and the part file's hidden name: characters outside
// ASCII keep their bytes, and so do bytes that are no UTF-8 at all (POSIX names are bytes).
#include <gtest/gtest.h>

#include <string>

#include "platform/part_file.h"
#include "platform/utf8_path.h"

namespace {

TEST(Utf8Path, NamesKeepTheirBytesThroughPathsAndTheHiddenName) {
  struct Case {
    std::string folder, name, extension;
  };
  const Case cases[] = {
      {"songs", "Zürich ♪.fc14", ".fc14"},
      {"Ελληνικά 日本語 ♪", "τραγούδι.wav", ".wav"},
      {"\xff\xfe", "\xc3(.fcs", ".fcs"},  // not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string full = c.folder + "/" + c.name;
    const std::filesystem::path path = platform::utf8_path(full);
    EXPECT_EQ(platform::utf8_name(path), full);
    EXPECT_EQ(platform::utf8_name(path.filename()), c.name);
    EXPECT_EQ(platform::utf8_name(path.extension()), c.extension);
    EXPECT_EQ(platform::utf8_name(path.parent_path() / platform::utf8_path(c.name)), full);
    EXPECT_EQ(platform::hidden_name(full, 42), c.folder + "/." + c.name + ".42.part");
  }
}

}  // namespace
