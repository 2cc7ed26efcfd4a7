// Song sources (see song_source.h).
#include "tools/fcplay/song_source.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/open_file.h"
#include "platform/utf8_path.h"
#include "replayer/module_format.h"
#include "tools/fcplay/file_extension.h"

namespace fcplay {

namespace {

// Tells song text from other files by name, file type and at most the first 256 bytes, and keeps
// nothing between calls. The checks that need no open file come first, and each failed one answers
// false.
constexpr std::size_t sniffed_bytes = 256;

}  // namespace

bool is_song_source(const std::string& path) {
  if (lower_extension(path) == ".fc14") return false;
  std::error_code error;
  // Asked before opening: opening a pipe or a device could block or consume it.
  if (!std::filesystem::is_regular_file(platform::utf8_path(path), error)) return false;
  std::FILE* f = platform::open_file(path, "rb");
  if (f == nullptr) return false;
  std::array<std::uint8_t, sniffed_bytes> head{};
  const std::size_t n = std::fread(head.data(), 1, head.size(), f);
  std::fclose(f);
  if (n == 0) return false;
  const auto& magic = replayer::module_magic;
  if (n >= magic.size() && std::equal(magic.begin(), magic.end(), head.begin())) return false;
  // Bytes past n are still the zeros head was filled with, so the search stops at n; a 40-byte
  // text would otherwise be refused.
  return std::find(head.begin(), head.begin() + n, std::uint8_t{0}) == head.begin() + n;
}

}  // namespace fcplay
