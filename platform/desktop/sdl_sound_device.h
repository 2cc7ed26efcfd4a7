// The desktop host's sound device over SDL's audio output (see platform/sound_device.h). SDL's own
// callback thread copies the ring out and advances the play position; it never renders. The
// device is probed at open and opened for good at start, so the first byte it plays is the ring's
// first. It ties the sound to no window.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/sound_device.h"

namespace platform::desktop {

class SdlSoundDevice final : public SoundDevice {
 public:
  SdlSoundDevice() = default;
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;
  ~SdlSoundDevice() override { close(); }

  bool open(std::uint32_t rate, std::uint32_t ring_bytes, WindowToken window) override;
  void close() override;
  std::uint64_t play_position() override { return played_.load(std::memory_order_acquire); }
  bool write(std::uint32_t offset, std::span<const std::uint8_t> bytes) override;
  bool start() override;
  void stop() override;

 private:
  static void feed(void* self, std::uint8_t* stream, int len);

  std::uint32_t device_ = 0;  // SDL's device id while opened for playback; 0: none
  bool audio_initialised_ = false;
  std::unique_ptr<std::uint8_t[]> ring_;
  std::uint32_t size_ = 0;
  std::uint32_t rate_ = 0;  // frames per second, as opened
  std::atomic<std::uint32_t> read_{0};  // next byte the device takes
  std::atomic<std::uint64_t> played_{0};
  std::atomic<std::uint32_t> published_{0};  // bumped by write: orders the ring's bytes for feed
  std::atomic<bool> playing_{false};
};

}  // namespace platform::desktop
