// The SDL sound device (see sdl_sound_device.h). While stopped the device is paused and plays
// silence. The audio subsystem is opened with signal handlers off, so that Ctrl-C still ends the
// process.
#include "platform/desktop/sdl_sound_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/sound_format.h"

namespace platform::desktop {

namespace {

// 93 ms per callback: the ring's halves last 200 ms and are refilled within 40 ms of the play
// position entering the other half, so the callback may take the ring in big pieces and wake
// seldom (a wake-up costs more than the copy).
constexpr int device_buffer_frames = 4'096;
// The probe's buffer: closing a device waits for its thread, which sleeps about a buffer's length
// (two with SDL's null drivers, in whole milliseconds), so a tiny one makes the probe cost under
// a millisecond instead of ~3 ms with 64 frames or ~47 ms with 1,024.
constexpr int probe_buffer_frames = 16;

// The ring's format; the device thread of a probe only ever plays silence.
static_assert(sound_sample_bits == 16, "AUDIO_S16LSB below");
SDL_AudioSpec wanted_spec(std::uint32_t rate, int frames, SDL_AudioCallback callback,
                          void* userdata) {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(rate);
  want.format = AUDIO_S16LSB;
  want.channels = static_cast<Uint8>(sound_channels);
  want.samples = static_cast<Uint16>(frames);
  want.callback = callback;
  want.userdata = userdata;
  return want;
}

// No changes allowed: SDL converts if the hardware wants another format, so the callback always
// sees exactly the ring's format.
SDL_AudioDeviceID open_sdl(std::uint32_t rate, int frames, SDL_AudioCallback callback,
                           void* userdata) {
  SDL_AudioSpec want = wanted_spec(rate, frames, callback, userdata);
  SDL_AudioSpec have{};
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

// SDL's device thread writes silence for as long as a device is open and paused, so the device is
// only probed here (opened with a small buffer and closed again, its thread playing at most a few
// milliseconds of silence) and opened for good at start: a recording of the output then begins
// exactly with the ring's first byte. (SDL's disk driver starts its file afresh on each open.)
bool SdlSoundDevice::open(std::uint32_t rate, std::uint32_t ring_bytes, WindowToken) {
  close();
  read_.store(0);
  played_.store(0);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  audio_initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (audio_initialised_) {
    const SDL_AudioDeviceID probe = open_sdl(
        rate, probe_buffer_frames,
        [](void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<std::size_t>(len)); },
        nullptr);
    if (probe != 0) {
      SDL_CloseAudioDevice(probe);
      ring_.reset(new (std::nothrow) std::uint8_t[ring_bytes]());
      if (ring_ && ring_bytes > 0) {
        size_ = ring_bytes;
        rate_ = rate;
        return true;
      }
    }
  }
  close();
  return false;
}

void SdlSoundDevice::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for the callback thread to end
    device_ = 0;
  }
  playing_.store(false);
  ring_.reset();
  size_ = 0;
  if (audio_initialised_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_initialised_ = false;
  }
}

void SdlSoundDevice::feed(void* self, std::uint8_t* stream, int len) {
  SdlSoundDevice& d = *static_cast<SdlSoundDevice*>(self);
  if (!d.playing_.load(std::memory_order_acquire)) {
    std::memset(stream, 0, static_cast<std::size_t>(len));
    return;
  }
  (void)d.published_.load(std::memory_order_acquire);
  std::uint32_t at = d.read_.load(std::memory_order_relaxed);
  auto left = static_cast<std::uint32_t>(len);
  while (left > 0) {
    const std::uint32_t run = std::min(left, d.size_ - at);
    std::memcpy(stream, d.ring_.get() + at, run);
    stream += run;
    left -= run;
    at = (at + run) % d.size_;
  }
  d.read_.store(at, std::memory_order_relaxed);
  d.played_.fetch_add(static_cast<std::uint64_t>(len), std::memory_order_release);
}

bool SdlSoundDevice::write(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  if (size_ == 0 || offset > size_ || bytes.size() > size_ - offset) return false;
  std::memcpy(ring_.get() + offset, bytes.data(), bytes.size());
  published_.fetch_add(1, std::memory_order_release);
  return true;
}

// The position changes with the callback held off, so it never sees half of one.
bool SdlSoundDevice::start() {
  if (size_ == 0) return false;
  if (device_ == 0) {
    device_ = open_sdl(
        rate_, device_buffer_frames,
        [](void* self, Uint8* stream, int len) { feed(self, stream, len); }, this);
    if (device_ == 0) return false;
  }
  SDL_LockAudioDevice(device_);
  read_.store(0);
  played_.store(0);
  playing_.store(true, std::memory_order_release);
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSoundDevice::stop() {
  if (device_ == 0) return;
  SDL_PauseAudioDevice(device_, 1);  // returns with the callback not running
  playing_.store(false);
}

}  // namespace platform::desktop
