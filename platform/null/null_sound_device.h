// A sound device with no sound: it always opens, accepts every write inside its ring and discards
// it, and takes bytes either in real time (at the rate it is opened for, while started) or only
// when told to (advance). The null host's device, and the base of the tests' devices. Any thread
// may call it.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/sound_device.h"
#include "platform/sound_format.h"

namespace platform {

class NullSoundDevice : public SoundDevice {
 public:
  enum class Pace { real_time, on_demand };
  explicit NullSoundDevice(Pace pace = Pace::real_time) : pace_(pace) {}

  bool open(std::uint32_t rate, std::uint32_t ring_bytes, WindowToken window) override;
  void close() override;
  std::uint64_t play_position() override;
  bool write(std::uint32_t offset, std::span<const std::uint8_t> bytes) override;
  bool start() override;
  void stop() override;

  // On demand, while started: the device takes `bytes` more.
  void advance(std::uint64_t bytes);

 private:
  using Clock = std::chrono::steady_clock;
  std::uint64_t elapsed_bytes() const;

  const Pace pace_;
  std::atomic<std::uint32_t> ring_bytes_{0};  // 0 while closed
  std::atomic<std::uint32_t> rate_{sound_rate};  // frames per second, as opened
  std::atomic<bool> playing_{false};
  std::atomic<std::uint64_t> played_{0};  // on demand, or where real time stopped
  std::atomic<Clock::rep> started_{0};    // real time: the start, in clock ticks
};

}  // namespace platform
