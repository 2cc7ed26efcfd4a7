// The narrow interface between the stream output and the platform: the sound device with its
// looping ring, an auto-reset event that a periodic timer pulses, and the refill thread.
// The platform provides the real one over the system's sound device (default_sound_backend);
// tests provide fakes with a scripted play position. One backend serves one open output at a time.
#pragma once
#include <cstdint>

namespace audio {

// The one output format: 44,100 Hz, two channels, signed 16-bit little-endian, left first.
struct WaveFormat {
  std::uint16_t format_tag = 1;  // integer PCM
  std::uint16_t channels = 2;
  std::uint32_t samples_per_sec = 44'100;
  std::uint32_t avg_bytes_per_sec = 176'400;
  std::uint16_t block_align = 4;
  std::uint16_t bits_per_sample = 16;
};

enum class LockResult { ok, lost, failed };

// The regions of the ring handed out by a lock: the second is empty unless the locked range
// crosses the end of the ring.
struct RingRegions {
  std::uint8_t* ptr1 = nullptr;
  std::uint32_t bytes1 = 0;
  std::uint8_t* ptr2 = nullptr;
  std::uint32_t bytes2 = 0;
};

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;

  // Opening, in this order; each returns false on failure and the later ones are then not tried.
  virtual bool create_device() = 0;                      // the default output device
  virtual bool set_cooperative_level(void* window) = 0;  // exclusive use, tied to the window
  virtual bool create_primary_buffer() = 0;              // the device's own output stage
  virtual bool create_ring(std::uint32_t bytes, const WaveFormat& format) = 0;  // looping ring
  virtual void set_format(const WaveFormat& format) = 0;
  // Gives up the device, its buffers with it. Never called while the refill thread may write.
  virtual void release_device() = 0;

  // The ring. play_position counts the bytes the device has consumed since the last
  // set_position, so the position in the ring is the start offset plus it, modulo the ring size.
  virtual std::uint64_t play_position() = 0;
  virtual LockResult lock(std::uint32_t offset, std::uint32_t bytes, RingRegions& regions) = 0;
  virtual void unlock(const RingRegions& regions) = 0;
  virtual void restore() = 0;  // after LockResult::lost: the next lock may succeed
  virtual void set_position(std::uint32_t offset) = 0;
  virtual void play_looping() = 0;
  virtual void stop() = 0;

  // The auto-reset event. A pulse wakes one waiting thread; with no thread waiting it is lost.
  virtual void create_event() = 0;
  virtual bool wait_event(std::uint32_t timeout_ms) = 0;  // true when pulsed, false on time-out
  virtual void pulse_event() = 0;

  // The periodic timer, which pulses the event every period from start_timer on.
  virtual void start_timer(std::uint32_t period_ms) = 0;
  virtual void stop_timer() = 0;

  // The refill thread: created suspended, runs proc(arg) once resumed.
  virtual bool create_thread(void (*proc)(void*), void* arg) = 0;
  virtual void set_thread_time_critical() = 0;  // where the system grants it; else ignored
  virtual void resume_thread() = 0;             // a second resume does nothing
  virtual bool join_thread(std::uint32_t timeout_ms) = 0;  // true once the thread has ended
  virtual void close_handles() = 0;  // event and thread, after the thread has ended
};

// The program's backend over the real sound device (implemented in platform/).
SoundBackend& default_sound_backend();

}  // namespace audio
