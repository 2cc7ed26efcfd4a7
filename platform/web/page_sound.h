// The page's sound device: Web Audio at the sound format's rate (sound.js), its ring held by an
// AudioWorklet processor that plays it in a loop; a stream output refills it from the page's own
// 40 ms timer. Beyond the device's six calls: Web Audio made ready while the page waits for its
// first gesture (the processor's module loads asynchronously, the device opens from the gesture),
// and a hold that stops the device's clock. Main thread only.
#pragma once
#include <cstdint>

#include "platform/sound_device.h"

namespace platform::web {

class PageSoundDevice final : public SoundDevice {
 public:
  bool open(std::uint32_t ring_bytes, WindowToken window) override;
  void close() override;
  std::uint64_t play_position() override;
  bool write(std::uint32_t offset, std::span<const std::uint8_t> bytes) override;
  bool start() override;
  void stop() override;

 private:
  std::uint32_t ring_bytes_ = 0;  // 0 while closed
};

// Call once the page is up, before the gesture that starts the sound.
void prepare_sound();
// Holds (true) or releases (false) the sound: nothing plays and the play position stands still,
// so a stream output neither refills nor counts a late refill meanwhile.
void hold_sound(bool hold);
// The page's end: its timers stop, then its sound closes for good.
void end_page();

}  // namespace platform::web
