// Text between the program's UTF-8 and Windows' UTF-16: every name the tools hold is UTF-8 (their
// arguments come from the wide command line), and the Win32 file calls take it in UTF-16, so that
// a name outside the ANSI code page (Zürich ♪, Ελληνικά, 日本語) reaches the file. Any thread.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// `utf8` in UTF-16; bytes that are not UTF-8 become U+FFFD, as Windows converts them.
std::wstring wide_text(std::string_view utf8);
// `wide` (UTF-16, ended by a zero) in UTF-8.
std::string utf8_text(const wchar_t* wide);

}  // namespace platform
