// The device backend: each operation of the output's backend interface mapped onto the SDL
// sound ring, the event, the timer and the thread (see sound_backend.h).
#include "platform/sound_backend.h"

namespace platform {

bool DeviceSoundBackend::create_device() { return ring_.init_audio(); }
// SDL's output is not tied to a window: nothing to set.
bool DeviceSoundBackend::set_cooperative_level(void*) { return true; }
bool DeviceSoundBackend::create_primary_buffer() { return ring_.open_device(); }

// The device always runs the one format the output uses (see SoundRing::open_device).
bool DeviceSoundBackend::create_ring(std::uint32_t bytes, const audio::WaveFormat& format) {
  const audio::WaveFormat fixed{};
  if (format.channels != fixed.channels || format.samples_per_sec != fixed.samples_per_sec ||
      format.bits_per_sample != fixed.bits_per_sample)
    return false;
  return ring_.create(bytes);
}
void DeviceSoundBackend::set_format(const audio::WaveFormat&) {}
void DeviceSoundBackend::release_device() { ring_.close(); }

std::uint64_t DeviceSoundBackend::play_position() { return ring_.played(); }
audio::LockResult DeviceSoundBackend::lock(std::uint32_t offset, std::uint32_t bytes,
                                           audio::RingRegions& regions) {
  return ring_.lock(offset, bytes, regions);
}
void DeviceSoundBackend::unlock(const audio::RingRegions& regions) { ring_.unlock(regions); }
void DeviceSoundBackend::restore() { ring_.restore(); }
void DeviceSoundBackend::set_position(std::uint32_t offset) { ring_.set_position(offset); }
void DeviceSoundBackend::play_looping() { ring_.play_looping(); }
void DeviceSoundBackend::stop() { ring_.stop(); }

void DeviceSoundBackend::create_event() {}  // the event lives as long as the backend
bool DeviceSoundBackend::wait_event(std::uint32_t timeout_ms) {
  return event_.wait_for(timeout_ms);
}
void DeviceSoundBackend::pulse_event() { event_.pulse(); }
void DeviceSoundBackend::start_timer(std::uint32_t period_ms) { timer_.start(period_ms, event_); }
void DeviceSoundBackend::stop_timer() { timer_.stop(); }

bool DeviceSoundBackend::create_thread(void (*proc)(void*), void* arg) {
  return thread_.create_suspended(proc, arg);
}
void DeviceSoundBackend::set_thread_time_critical() { thread_.raise_priority(); }
void DeviceSoundBackend::resume_thread() { thread_.resume(); }
bool DeviceSoundBackend::join_thread(std::uint32_t timeout_ms) {
  return thread_.join_for(timeout_ms);
}
void DeviceSoundBackend::close_handles() {}

}  // namespace platform

namespace audio {

// Never destroyed: the refill thread may still run when the process ends, and static
// destructors must not pull the ring, the event or the timer away from under it.
SoundBackend& default_sound_backend() {
  static auto* backend = new platform::DeviceSoundBackend;
  return *backend;
}

}  // namespace audio
