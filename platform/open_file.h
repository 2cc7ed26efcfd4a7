// The C library's stream on a file named in UTF-8 on every system: fopen on POSIX (the browser's
// build too), _wfopen with the name in UTF-16 on Windows, whose fopen takes the ANSI code page
// and cannot name every file. For the writers and sniffers that keep a FILE*; whole files go
// through whole_file.h. Caller's thread.
#pragma once
#include <cstdio>
#include <string>

namespace platform {

// fopen(path, mode): null, with errno set, when the file cannot be opened.
std::FILE* open_file(const std::string& path, const char* mode);

}  // namespace platform
