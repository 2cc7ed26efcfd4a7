// The sound device over DirectSound: the device and its cooperative level on a window, the primary
// buffer set to the one sound format, and a looping secondary buffer that is the ring itself. The
// play position counts the bytes the play cursor has passed since start, from the cursor's moves
// (the output reads it far more often than once a ring). Calls as sound_device.h says;
// play_position from any thread, without locks.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/sound_device.h"

struct IDirectSound;
struct IDirectSoundBuffer;

namespace platform::win32 {

class DirectSoundDevice final : public SoundDevice {
 public:
  bool open(std::uint32_t rate, std::uint32_t ring_bytes, WindowToken window) override;
  void close() override;
  std::uint64_t play_position() override;
  bool write(std::uint32_t offset, std::span<const std::uint8_t> bytes) override;
  bool start() override;
  void stop() override;

 private:
  IDirectSound* device_ = nullptr;
  IDirectSoundBuffer* primary_ = nullptr;
  IDirectSoundBuffer* ring_ = nullptr;
  std::uint32_t size_ = 0;
  std::atomic<bool> playing_{false};
  std::atomic<std::uint64_t> played_{0};  // its value modulo size_ is the cursor last seen
};

}  // namespace platform::win32
