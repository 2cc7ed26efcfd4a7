// The page's sound device: Web Audio (sound.js) at the rate the output opens it for, its ring held
// by an AudioWorklet processor that plays it in a loop; a stream output refills it from the page's
// own 40 ms timer. Beyond the device's six calls: Web Audio made ready while the page waits for its
// first gesture (the processor's module loads asynchronously, the device opens from the gesture)
// at the rate asked for or the browser's own, and a hold that stops the device's clock. Main
// thread only.
#pragma once
#include <cstdint>

#include "platform/sound_device.h"
#include "platform/sound_format.h"

namespace platform::web {

class PageSoundDevice final : public SoundDevice {
 public:
  // Refused at another rate than the one prepared.
  bool open(std::uint32_t rate, std::uint32_t ring_bytes, WindowToken window) override;
  void close() override;
  std::uint64_t play_position() override;
  bool write(std::uint32_t offset, std::span<const std::uint8_t> bytes) override;
  bool start() override;
  void stop() override;

 private:
  std::uint32_t ring_bytes_ = 0;  // 0 while closed
};

// Call once the page is up, before the gesture that starts the sound: Web Audio at `rate` frames
// per second, or at the rate the browser's own device runs at for 0. Call again, with the device
// closed, for another rate. Returns the rate prepared, 0 without Web Audio.
std::uint32_t prepare_sound(std::uint32_t rate = sound_rate);
// Holds (true) or releases (false) the sound: nothing plays and the play position stands still,
// so a stream output neither refills nor counts a late refill meanwhile.
void hold_sound(bool hold);
// The page's end: its timers stop, then its sound closes for good.
void end_page();

}  // namespace platform::web
