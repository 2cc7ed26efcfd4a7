// A tool's arguments on Windows (see command_line.h): the wide command line split by the system's
// own rules (CommandLineToArgvW), each argument turned into UTF-8; argv where that fails.
#include "platform/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace platform {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count != argc) {
    if (wide != nullptr) LocalFree(wide);
    return {argv, argv + argc};
  }
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(utf8_text(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace platform
