// The sound device as the audio output drives it: a looping ring in the one sound format
// (sound_format.h), at the rate it is opened for, that the device plays from byte 0 once started,
// with a play position that counts the bytes it has taken. Each host gives its own
// (SoundHost::sound_device); tests make theirs. The output calls these from the thread that opens
// it and from its refill thread, never two at once, except play_position, which any thread may
// read. One device serves one open output at a time.
#pragma once
#include <cstdint>
#include <span>

namespace platform {

// A window of the window system as the host names it to the sound device, which may tie its sound
// to it; opaque to everything else. `none` where there is no window to name.
enum class WindowToken : std::uintptr_t { none = 0 };

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // Takes the default output device, for `window`, playing `rate` frames per second (see
  // sound_format.h) from a silent ring of `ring_bytes`; false when there is none, or none at that
  // rate (then nothing is held).
  virtual bool open(std::uint32_t rate, std::uint32_t ring_bytes, WindowToken window) = 0;
  // Gives the device and its ring up. Never called while a refill thread may still write.
  virtual void close() = 0;
  // Bytes taken from the ring since start() (0 from open until then); the place in the ring is
  // this modulo its size.
  virtual std::uint64_t play_position() = 0;
  // Copies `bytes` into the ring at `offset`; false (and nothing written) when the region does
  // not lie inside the ring or the device cannot take it.
  virtual bool write(std::uint32_t offset, std::span<const std::uint8_t> bytes) = 0;
  // Plays the ring in a loop from byte 0; false when playback cannot begin.
  virtual bool start() = 0;
  // Stops playback; on return the device no longer reads the ring.
  virtual void stop() = 0;
};

}  // namespace platform
