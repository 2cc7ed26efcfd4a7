// The sound device as the audio output drives it: a looping ring of 44,100 Hz signed 16-bit
// little-endian stereo (left first) that the device plays from byte 0 once started, with a play
// position that counts the bytes it has taken. Backends: platform/desktop (SDL, which also gives
// the program's device, default_sound_device(), chosen at link time) and platform/null. The output
// calls these from the thread that opens it and from its refill thread, never two at once, except
// play_position, which any thread may read. One device serves one open output at a time.
#pragma once
#include <cstdint>
#include <span>

namespace platform {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // Takes the default output device with a silent ring of `ring_bytes`; false when there is none
  // (then nothing is held).
  virtual bool open(std::uint32_t ring_bytes) = 0;
  // Gives the device and its ring up. Never called while a refill thread may still write.
  virtual void close() = 0;
  // Bytes taken from the ring since start(); the place in the ring is this modulo its size.
  virtual std::uint64_t play_position() = 0;
  // Copies `bytes` into the ring at `offset`; false (and nothing written) when the region does
  // not lie inside the ring or the device cannot take it.
  virtual bool write(std::uint32_t offset, std::span<const std::uint8_t> bytes) = 0;
  // Plays the ring in a loop from byte 0; false when playback cannot begin.
  virtual bool start() = 0;
  // Stops playback; on return the device no longer reads the ring.
  virtual void stop() = 0;
};

// The program's sound device, from the backend it is linked with. Never destroyed: a refill
// thread may still use it while the process ends.
SoundDevice& default_sound_device();

}  // namespace platform
