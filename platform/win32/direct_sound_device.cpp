// DirectSound's calls in their order: DirectSoundCreate, SetCooperativeLevel (priority, on the
// given window), the primary buffer's format, the looping secondary buffer (silent), then
// GetCurrentPosition, Lock/Unlock, Play and Stop as the output asks. The secondary buffer keeps
// playing when the window loses the focus (global focus). A device that cannot be had leaves
// nothing held.
#include "platform/win32/direct_sound_device.h"

#include <windows.h>
#include <dsound.h>

#include <cstring>

#include "platform/sound_format.h"

namespace platform::win32 {

namespace {

WAVEFORMATEX sound_format(std::uint32_t rate) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = sound_channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = sound_sample_bits;
  format.nBlockAlign = sound_frame_bytes;
  format.nAvgBytesPerSec = rate * sound_frame_bytes;
  return format;
}

template <typename T>
void release(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

}  // namespace

bool DirectSoundDevice::open(std::uint32_t rate, std::uint32_t ring_bytes, WindowToken window) {
  close();
  played_.store(0);
  if (ring_bytes == 0 || rate < min_sound_rate || rate > max_sound_rate ||
      FAILED(DirectSoundCreate(nullptr, &device_, nullptr))) {
    device_ = nullptr;
    return false;
  }
  HWND owner = reinterpret_cast<HWND>(window);
  if (owner == nullptr) owner = GetDesktopWindow();
  WAVEFORMATEX format = sound_format(rate);
  DSBUFFERDESC primary{};
  primary.dwSize = sizeof primary;
  primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
  DSBUFFERDESC secondary{};
  secondary.dwSize = sizeof secondary;
  secondary.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
  secondary.dwBufferBytes = ring_bytes;
  secondary.lpwfxFormat = &format;
  if (FAILED(device_->SetCooperativeLevel(owner, DSSCL_PRIORITY)) ||
      FAILED(device_->CreateSoundBuffer(&primary, &primary_, nullptr)) ||
      FAILED(primary_->SetFormat(&format)) ||
      FAILED(device_->CreateSoundBuffer(&secondary, &ring_, nullptr))) {
    close();
    return false;
  }
  size_ = ring_bytes;
  // Silent until written: a fresh buffer's contents are not promised.
  void* part = nullptr;
  DWORD part_bytes = 0;
  if (SUCCEEDED(ring_->Lock(0, size_, &part, &part_bytes, nullptr, nullptr, 0))) {
    std::memset(part, 0, part_bytes);
    ring_->Unlock(part, part_bytes, nullptr, 0);
  }
  return true;
}

void DirectSoundDevice::close() {
  if (ring_ != nullptr) ring_->Stop();
  playing_.store(false);
  release(ring_);
  release(primary_);
  release(device_);
  size_ = 0;
}

// The cursor's move since the last reading, added once even when two threads read at once.
std::uint64_t DirectSoundDevice::play_position() {
  if (ring_ == nullptr || !playing_.load(std::memory_order_acquire)) return played_.load();
  std::uint64_t before = played_.load();
  while (true) {
    DWORD cursor = 0;
    if (FAILED(ring_->GetCurrentPosition(&cursor, nullptr)) || cursor >= size_) return before;
    const std::uint32_t last = static_cast<std::uint32_t>(before % size_);
    const std::uint32_t moved = (static_cast<std::uint32_t>(cursor) + size_ - last) % size_;
    if (played_.compare_exchange_weak(before, before + moved)) return before + moved;
  }
}

bool DirectSoundDevice::write(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  if (ring_ == nullptr || offset > size_ || bytes.size() > size_ - offset) return false;
  if (bytes.empty()) return true;
  void* first = nullptr;
  void* second = nullptr;
  DWORD first_bytes = 0, second_bytes = 0;
  HRESULT locked = ring_->Lock(offset, static_cast<DWORD>(bytes.size()), &first, &first_bytes,
                               &second, &second_bytes, 0);
  if (locked == DSERR_BUFFERLOST && SUCCEEDED(ring_->Restore()))
    locked = ring_->Lock(offset, static_cast<DWORD>(bytes.size()), &first, &first_bytes, &second,
                         &second_bytes, 0);
  if (FAILED(locked)) return false;
  std::memcpy(first, bytes.data(), first_bytes);
  if (second != nullptr) std::memcpy(second, bytes.data() + first_bytes, second_bytes);
  ring_->Unlock(first, first_bytes, second, second_bytes);
  return true;
}

bool DirectSoundDevice::start() {
  if (ring_ == nullptr) return false;
  played_.store(0);
  ring_->SetCurrentPosition(0);
  if (FAILED(ring_->Play(0, 0, DSBPLAY_LOOPING))) return false;
  playing_.store(true, std::memory_order_release);
  return true;
}

void DirectSoundDevice::stop() {
  if (ring_ == nullptr) return;
  ring_->Stop();
  playing_.store(false);
}

}  // namespace platform::win32
