// Seeking a handle's song: moving it on to a frame as if the frames before had been rendered,
// without mixing the frames skipped whole, and, for a song that comes back to the very same state
// after a pass, in time bounded by a few passes however far the frame lies. The handle's thread.
#pragma once
#include <cstdint>

#include "capi/module_handle.h"

namespace fc14 {

// Places the song `frame` frames after its start (at most 2^32), restarting it when the frame
// lies behind. May allocate (a scratch song, the first time a seek looks for a repeat).
void seek(fc14_module& module, std::uint64_t frame);

}  // namespace fc14
