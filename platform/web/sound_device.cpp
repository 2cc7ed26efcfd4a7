// The program's sound device in the page: Web Audio at 44,100 Hz or the rate prepared (sound.js),
// the ring held by an AudioWorklet processor that plays it in a loop; the stream output refills it
// from the page's 40 ms timer. The context is made before the first gesture (prepare_sound) and the device opens
// from one. Main thread only.
#include "platform/sound_device.h"
#include "platform/web/page_imports.h"
#include "platform/web/page_sound.h"

namespace platform::web {
namespace {

class WebAudioDevice final : public SoundDevice {
 public:
  bool open(std::uint32_t ring_bytes) override {
    constexpr std::uint32_t frame_bytes = 4;
    if (ring_bytes_ != 0 || ring_bytes == 0 || ring_bytes % frame_bytes != 0) return false;
    if (web_sound_open(ring_bytes) == 0) return false;
    ring_bytes_ = ring_bytes;
    return true;
  }
  void close() override {
    if (ring_bytes_ == 0) return;
    web_sound_close();
    ring_bytes_ = 0;
  }
  std::uint64_t play_position() override {
    return ring_bytes_ == 0 ? 0 : static_cast<std::uint64_t>(web_sound_position());
  }
  bool write(std::uint32_t offset, std::span<const std::uint8_t> bytes) override {
    if (ring_bytes_ == 0 || offset > ring_bytes_ || bytes.size() > ring_bytes_ - offset)
      return false;
    web_sound_write(offset, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return true;
  }
  bool start() override { return ring_bytes_ != 0 && web_sound_start() != 0; }
  void stop() override { web_sound_stop(); }

 private:
  std::uint32_t ring_bytes_ = 0;  // 0 while closed
};

}  // namespace

std::uint32_t prepare_sound(std::uint32_t rate) {
  web_sound_prepare(rate);
  return web_sound_rate();
}
void hold_sound(bool hold) { web_sound_hold(hold ? 1 : 0); }

}  // namespace platform::web

platform::SoundDevice& platform::default_sound_device() {
  static platform::web::WebAudioDevice device;
  return device;
}
