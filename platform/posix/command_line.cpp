// A tool's arguments on POSIX systems (see command_line.h): argv, whose bytes are the names.
#include "platform/command_line.h"

namespace platform {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  return {argv, argv + argc};
}

}  // namespace platform
