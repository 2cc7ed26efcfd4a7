// The host of the system a program is built for, for the programs that show a window or play live
// (the intro, fcplay, the presenting baseline): the desktop host (platform/desktop) on Linux, the
// Windows host (platform/win32) on Windows, chosen at link time by the backend linked in.
// Main thread only.
#pragma once
#include <memory>

#include "platform/host.h"

namespace platform {

// `program` names the program in the one line a host says when no display can be reached.
std::unique_ptr<Host> native_host(const char* program);

}  // namespace platform
