// The hosts' defaults: what the system under them gives (system.h).
#include "platform/host.h"

#include "platform/system.h"

namespace platform {

Threads* SoundHost::threads() { return system_threads(); }

std::unique_ptr<Timer> SoundHost::call_every(std::uint32_t period_ms, Step step, void* arg) {
  return system_call_every(period_ms, step, arg);
}

MemoryBlock Host::zeroed_block(std::size_t bytes) { return system_zeroed_block(bytes); }

CpuLevel Host::cpu_level() { return system_cpu_level(); }

}  // namespace platform
