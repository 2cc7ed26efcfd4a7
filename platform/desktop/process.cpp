// Process end with a given exit code, without running static destructors while the refill
// thread may still be rendering.
#include "platform/process.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {
[[noreturn]] void end_process(int exit_code) {
  SDL_Quit();
  std::_Exit(exit_code);
}
}  // namespace platform
