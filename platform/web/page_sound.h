// The page's sound beyond the device's six calls: Web Audio made ready while the page waits for
// its first gesture (the processor's module loads asynchronously, the device opens from the
// gesture) at the rate asked for or the device's own, and a hold that stops the device's clock.
// Main thread only.
#pragma once
#include <cstdint>

namespace platform::web {

// Call once the page is up, before the gesture that starts the sound: the device plays `rate`
// frames per second (44,100 unless asked), or the rate the browser's own device runs at for 0.
// Call again, with the device closed, for another rate. Returns the rate the device plays, 0
// without Web Audio.
std::uint32_t prepare_sound(std::uint32_t rate = 44'100);
// Holds (true) or releases (false) the sound: nothing plays and the play position stands still,
// so a stream output neither refills nor counts a late refill meanwhile.
void hold_sound(bool hold);

}  // namespace platform::web
