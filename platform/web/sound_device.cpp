// The program's sound device in the page: none yet. Opening fails, so the music's start finds no
// device and the intro runs on silently, as on a machine without a sound card; nothing else is
// ever called. The Web Audio device (the ring of two halves, refilled by the stream output's
// refill step every 40 ms) takes this file's place.
#include "platform/sound_device.h"

namespace platform::web {
namespace {

class NoSoundDevice final : public SoundDevice {
 public:
  bool open(std::uint32_t) override { return false; }
  void close() override {}
  std::uint64_t play_position() override { return 0; }
  bool write(std::uint32_t, std::span<const std::uint8_t>) override { return false; }
  bool start() override { return false; }
  void stop() override {}
};

}  // namespace
}  // namespace platform::web

platform::SoundDevice& platform::default_sound_device() {
  static platform::web::NoSoundDevice device;
  return device;
}
