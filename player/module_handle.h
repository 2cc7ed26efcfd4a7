// A player's hold on a module: a libfc14 handle that closes itself. Everything the players play,
// render and describe goes through the library's C interface. Main thread, except that live
// playback hands the handle to the refill thread while it runs.
#pragma once
#include <memory>

#include "fc14/fc14.h"

namespace player {

struct CloseModule {
  void operator()(fc14_module* m) const { fc14_close(m); }
};
using ModuleHandle = std::unique_ptr<fc14_module, CloseModule>;

}  // namespace player
