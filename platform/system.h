// What the system under the hosts of a build gives whichever host runs: threads (none where the
// program runs on one thread), a periodic call from the program's own event loop (only there),
// zeroed memory blocks and the processor's instruction-set level. The hosts' defaults (host.h)
// come from here. One implementation per system, chosen at link time: platform/posix natively,
// platform/web in the browser; the processor's level is processor_level.cpp's everywhere.
// Only the hosts' defaults and the system's own tests call these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/cpu_level.h"
#include "platform/memory_block.h"
#include "platform/threads.h"

namespace platform {

Threads* system_threads();
std::unique_ptr<Timer> system_call_every(std::uint32_t period_ms, TimerStep step, void* arg);
MemoryBlock system_zeroed_block(std::size_t bytes);
CpuLevel system_cpu_level();

}  // namespace platform
