// The page's sound device, its preparation and hold, and the page's end (see page_sound.h).
// Main thread only.
#include "platform/web/page_sound.h"

#include "platform/web/page_imports.h"

namespace platform::web {

bool PageSoundDevice::open(std::uint32_t rate, std::uint32_t ring_bytes, WindowToken) {
  if (ring_bytes_ != 0 || ring_bytes == 0 || ring_bytes % sound_frame_bytes != 0) return false;
  if (web_sound_rate() != rate) return false;
  if (web_sound_open(ring_bytes) == 0) return false;
  ring_bytes_ = ring_bytes;
  return true;
}

void PageSoundDevice::close() {
  if (ring_bytes_ == 0) return;
  web_sound_close();
  ring_bytes_ = 0;
}

std::uint64_t PageSoundDevice::play_position() {
  return ring_bytes_ == 0 ? 0 : static_cast<std::uint64_t>(web_sound_position());
}

bool PageSoundDevice::write(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  if (ring_bytes_ == 0 || offset > ring_bytes_ || bytes.size() > ring_bytes_ - offset) return false;
  web_sound_write(offset, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return true;
}

bool PageSoundDevice::start() { return ring_bytes_ != 0 && web_sound_start() != 0; }

void PageSoundDevice::stop() { web_sound_stop(); }

std::uint32_t prepare_sound(std::uint32_t rate) {
  web_sound_prepare(rate);
  return web_sound_rate();
}

void hold_sound(bool hold) { web_sound_hold(hold ? 1 : 0); }

// Timers first, so that no refill runs against a closed device.
void end_page() {
  web_timers_end();
  web_sound_end();
}

}  // namespace platform::web
