// The audio output's backend over the real machine: the SDL sound ring, an auto-reset event,
// the periodic timer and a suspended-start thread. default_sound_backend() is the program's one
// instance; tests may make their own (one open output per instance).
#pragma once
#include "audio/sound_backend.h"
#include "platform/event.h"
#include "platform/sound_ring.h"
#include "platform/thread.h"
#include "platform/timer.h"

namespace platform {

class DeviceSoundBackend final : public audio::SoundBackend {
 public:
  SoundRing& ring() { return ring_; }

  bool create_device() override;
  bool set_cooperative_level(void* window) override;
  bool create_primary_buffer() override;
  bool create_ring(std::uint32_t bytes, const audio::WaveFormat& format) override;
  void set_format(const audio::WaveFormat& format) override;
  void release_device() override;

  std::uint64_t play_position() override;
  audio::LockResult lock(std::uint32_t offset, std::uint32_t bytes,
                         audio::RingRegions& regions) override;
  void unlock(const audio::RingRegions& regions) override;
  void restore() override;
  void set_position(std::uint32_t offset) override;
  void play_looping() override;
  void stop() override;

  void create_event() override;
  bool wait_event(std::uint32_t timeout_ms) override;
  void pulse_event() override;
  void start_timer(std::uint32_t period_ms) override;
  void stop_timer() override;

  bool create_thread(void (*proc)(void*), void* arg) override;
  void set_thread_time_critical() override;
  void resume_thread() override;
  bool join_thread(std::uint32_t timeout_ms) override;
  void close_handles() override;

 private:
  SoundRing ring_;
  Event event_;
  PeriodicTimer timer_;
  Thread thread_;
};

}  // namespace platform
