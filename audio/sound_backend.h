// The narrow interface between the stream output and the platform: the sound device with its
// looping ring, a periodic timer that pulses an auto-reset event, and the refill thread.
// The platform provides the real one; tests provide fakes.
#pragma once

namespace audio {

class SoundBackend;  // full definition written with the output

// The program's backend over the real sound device (implemented in platform/).
SoundBackend& default_sound_backend();

}  // namespace audio
