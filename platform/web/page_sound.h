// The page's sound beyond the device's six calls: Web Audio made ready while the page waits for
// its first gesture (the processor's module loads asynchronously, the device opens from the
// gesture), and a hold that stops the device's clock. Main thread only.
#pragma once

namespace platform::web {

// Call once the page is up, before the gesture that starts the sound.
void prepare_sound();
// Holds (true) or releases (false) the sound: nothing plays and the play position stands still,
// so a stream output neither refills nor counts a late refill meanwhile.
void hold_sound(bool hold);

}  // namespace platform::web
