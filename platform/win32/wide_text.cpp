// UTF-8 to UTF-16 and back over the system's own conversions (see wide_text.h).
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace platform {

std::wstring wide_text(std::string_view utf8) {
  // The conversion takes its length as an int and fails on a length of zero; both cases give an
  // empty string.
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int bytes = static_cast<int>(utf8.size());
  // Sizing pass: without a buffer the call only counts. The explicit length leaves out a
  // terminator, so the two bytes of "é" give one unit.
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  if (units > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, wide.data(), units);
  return wide;
}

std::string utf8_text(const wchar_t* wide) {
  if (wide == nullptr || *wide == L'\0') return {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // Given -1, the count includes the terminator: "é" gives 3, and 0 means failure.
  if (bytes <= 1) return {};
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), bytes, nullptr, nullptr);
  utf8.pop_back();  // the zero
  return utf8;
}

}  // namespace platform
