// The program's sound device in the page: none yet. Opening fails at its first step, so the
// music's start finds no device and the intro runs on silently, as on a machine without a sound
// card; nothing else is ever called. The Web Audio device (the ring of two halves, refilled from
// the stream output every 40 ms) takes this file's place.
#include "audio/sound_backend.h"

namespace platform::web {
namespace {

class NoSoundDevice final : public audio::SoundBackend {
 public:
  bool create_device() override { return false; }
  bool set_cooperative_level(void*) override { return false; }
  bool create_primary_buffer() override { return false; }
  bool create_ring(std::uint32_t, const audio::WaveFormat&) override { return false; }
  void set_format(const audio::WaveFormat&) override {}
  void release_device() override {}
  std::uint64_t play_position() override { return 0; }
  audio::LockResult lock(std::uint32_t, std::uint32_t, audio::RingRegions&) override {
    return audio::LockResult::failed;
  }
  void unlock(const audio::RingRegions&) override {}
  void restore() override {}
  void set_position(std::uint32_t) override {}
  void play_looping() override {}
  void stop() override {}
  void create_event() override {}
  bool wait_event(std::uint32_t) override { return false; }
  void pulse_event() override {}
  void start_timer(std::uint32_t) override {}
  void stop_timer() override {}
  bool create_thread(void (*)(void*), void*) override { return false; }
  void set_thread_time_critical() override {}
  void resume_thread() override {}
  bool join_thread(std::uint32_t) override { return true; }
  void close_handles() override {}
};

}  // namespace
}  // namespace platform::web

audio::SoundBackend& audio::default_sound_backend() {
  static platform::web::NoSoundDevice device;
  return device;
}
