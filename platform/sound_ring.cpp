// The looping ring over SDL's audio device (see sound_ring.h). SDL's callback thread copies the
// ring out and advances the play position; while stopped the device is paused and plays silence.
// The audio subsystem is opened with signal handlers off, so that Ctrl-C still ends the process.
#include "platform/sound_ring.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
constexpr int device_buffer_frames = 1'024;  // 23 ms per callback
// The probe's buffer: closing a device waits for its thread, which sleeps about a buffer's length
// (two with SDL's null drivers), so a small one makes the probe cost ~3 ms instead of ~47 ms.
constexpr int probe_buffer_frames = 64;

// The ring's format; the device thread of a probe only ever plays silence.
SDL_AudioSpec wanted_spec(int frames, SDL_AudioCallback callback, void* userdata) {
  SDL_AudioSpec want{};
  want.freq = 44'100;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = static_cast<Uint16>(frames);
  want.callback = callback;
  want.userdata = userdata;
  return want;
}
}  // namespace

bool SoundRing::init_audio() {
  if (audio_initialised_) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  audio_initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return audio_initialised_;
}

// SDL's device thread writes silence for as long as a device is open and paused, so the device is
// only probed here (opened with a small buffer and closed again, its thread playing at most a
// few milliseconds of silence) and opened for good when playback starts: the first byte it plays
// is then the ring's first byte, and a recording of the output starts exactly with the prefilled
// halves. (SDL's disk driver starts its file afresh on each open.)
bool SoundRing::open_device() {
  if (device_ != 0 || probed_) return true;
  SDL_AudioSpec want = wanted_spec(
      probe_buffer_frames,
      [](void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<std::size_t>(len)); },
      nullptr);
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (probe == 0) return false;
  SDL_CloseAudioDevice(probe);
  probed_ = true;
  return true;
}

bool SoundRing::open_sdl_device() {
  SDL_AudioSpec want = wanted_spec(
      device_buffer_frames, [](void* self, Uint8* stream, int len) { feed(self, stream, len); },
      this);
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts if the hardware wants another format, so the callback
  // always sees exactly the ring's format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  return device_ != 0;
}

bool SoundRing::create(std::uint32_t bytes) {
  bytes_.reset(new (std::nothrow) std::uint8_t[bytes]());
  size_ = bytes_ ? bytes : 0;
  read_.store(0);
  played_.store(0);
  return size_ != 0;
}

void SoundRing::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for the callback thread to end
    device_ = 0;
  }
  probed_ = false;
  playing_.store(false);
  lost_.store(false);
  bytes_.reset();
  size_ = 0;
  if (audio_initialised_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_initialised_ = false;
  }
}

void SoundRing::feed(void* self, std::uint8_t* stream, int len) {
  SoundRing& ring = *static_cast<SoundRing*>(self);
  if (!ring.playing_.load(std::memory_order_acquire) || ring.size_ == 0) {
    std::memset(stream, 0, static_cast<std::size_t>(len));
    return;
  }
  (void)ring.published_.load(std::memory_order_acquire);
  std::uint32_t at = ring.read_.load(std::memory_order_relaxed);
  auto left = static_cast<std::uint32_t>(len);
  while (left > 0) {
    const std::uint32_t run = std::min(left, ring.size_ - at);
    std::memcpy(stream, ring.bytes_.get() + at, run);
    stream += run;
    left -= run;
    at = (at + run) % ring.size_;
  }
  ring.read_.store(at, std::memory_order_relaxed);
  ring.played_.fetch_add(static_cast<std::uint64_t>(len), std::memory_order_release);
}

audio::LockResult SoundRing::lock(std::uint32_t offset, std::uint32_t bytes,
                                  audio::RingRegions& regions) {
  if (lost_.load()) return audio::LockResult::lost;
  if (size_ == 0 || offset >= size_ || bytes > size_) return audio::LockResult::failed;
  const std::uint32_t first = std::min(bytes, size_ - offset);
  regions.ptr1 = bytes_.get() + offset;
  regions.bytes1 = first;
  regions.ptr2 = first < bytes ? bytes_.get() : nullptr;
  regions.bytes2 = bytes - first;
  return audio::LockResult::ok;
}

void SoundRing::unlock(const audio::RingRegions&) {
  published_.fetch_add(1, std::memory_order_release);
}

// Position changes happen with the callback held off, so it never sees half of one.
void SoundRing::set_position(std::uint32_t offset) {
  if (size_ == 0) return;
  if (device_ != 0) SDL_LockAudioDevice(device_);
  read_.store(offset % size_);
  played_.store(0);
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SoundRing::play_looping() {
  if (device_ == 0 && (!probed_ || !open_sdl_device())) return;
  playing_.store(true, std::memory_order_release);
  SDL_PauseAudioDevice(device_, 0);
}

void SoundRing::stop() {
  if (device_ == 0) return;
  SDL_PauseAudioDevice(device_, 1);  // returns with the callback not running
  playing_.store(false);
}

}  // namespace platform
