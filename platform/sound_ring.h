// The sound device as the audio output sees it: the default output device at 44,100 Hz, signed
// 16-bit little-endian stereo, playing a looping ring buffer whose play position advances by
// exactly the bytes the device has taken. The device's own thread only copies bytes out of the
// ring; it never renders. Everything else is called by the output's threads, one at a time.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/sound_backend.h"

namespace platform {

class SoundRing {
 public:
  SoundRing() = default;
  SoundRing(const SoundRing&) = delete;
  SoundRing& operator=(const SoundRing&) = delete;
  ~SoundRing() { close(); }

  bool init_audio();   // the audio subsystem; false when no driver works
  bool open_device();  // probes the default output device; false when there is none
  bool create(std::uint32_t bytes);  // the ring, silent
  void close();        // device (its thread ends), ring, then the audio subsystem

  // Bytes the device has taken from the ring since the last set_position.
  std::uint64_t played() const { return played_.load(std::memory_order_acquire); }
  audio::LockResult lock(std::uint32_t offset, std::uint32_t bytes, audio::RingRegions& regions);
  void unlock(const audio::RingRegions& regions);  // publishes what was written
  void set_position(std::uint32_t offset);
  void play_looping();
  void stop();

  // A lost buffer: every lock reports it until restore().
  void mark_lost() { lost_.store(true); }
  void restore() { lost_.store(false); }

 private:
  static void feed(void* self, std::uint8_t* stream, int len);
  bool open_sdl_device();  // opens device_ paused

  bool probed_ = false;  // the device opened once and can be opened for playback
  std::uint32_t device_ = 0;  // 0: none
  bool audio_initialised_ = false;
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::uint32_t size_ = 0;
  std::atomic<std::uint32_t> read_{0};  // next byte the device takes
  std::atomic<std::uint64_t> played_{0};
  std::atomic<std::uint32_t> published_{0};  // bumped by unlock: orders ring bytes for feed
  std::atomic<bool> playing_{false};
  std::atomic<bool> lost_{false};
};

}  // namespace platform
