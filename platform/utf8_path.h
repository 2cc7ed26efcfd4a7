// File names as the tools hold them, UTF-8 on every system, to and from std::filesystem::path.
// A path made from plain chars takes them in the system's narrow encoding, which on Windows is
// the ANSI code page and mangles any other name; through char8_t it is UTF-8 everywhere (on POSIX
// the bytes pass unchanged, whatever they are). Any thread.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

inline std::filesystem::path utf8_path(std::string_view name) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

inline std::string utf8_name(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return {name.begin(), name.end()};
}

}  // namespace platform
