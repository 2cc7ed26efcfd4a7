// The null sound device (see null_sound_device.h).
#include "platform/null/null_sound_device.h"

#include "platform/sound_format.h"

namespace platform {

namespace {
constexpr std::uint64_t ns_per_second = 1'000'000'000;
}  // namespace

bool NullSoundDevice::open(std::uint32_t rate, std::uint32_t ring_bytes, WindowToken) {
  // The qualified call keeps a derived class's override out of it. Closing comes before the reset
  // because stopping a running real-time device stores its elapsed bytes in played_, which would
  // overwrite the zero.
  NullSoundDevice::close();
  played_.store(0);
  rate_.store(rate);
  ring_bytes_.store(ring_bytes);
  return ring_bytes > 0;
}

void NullSoundDevice::close() {
  NullSoundDevice::stop();
  ring_bytes_.store(0);
}

// Whole frames since the start, without overflow for centuries of sound.
std::uint64_t NullSoundDevice::elapsed_bytes() const {
  const auto elapsed = Clock::now().time_since_epoch() - Clock::duration(started_.load());
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
  if (ns <= 0) return 0;
  const auto n = static_cast<std::uint64_t>(ns);
  const std::uint64_t rate = rate_.load();
  // Seconds and remainder are scaled apart because n * rate would pass 64 bits after about five
  // days at 44100 Hz. At that rate 1.5 s gives 44100 + 22050 = 66150 frames.
  const std::uint64_t frames = n / ns_per_second * rate + n % ns_per_second * rate / ns_per_second;
  return frames * sound_frame_bytes;
}

std::uint64_t NullSoundDevice::play_position() {
  if (pace_ == Pace::real_time && playing_.load()) return elapsed_bytes();
  return played_.load();
}

bool NullSoundDevice::write(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  const std::uint32_t size = ring_bytes_.load();
  // Subtracting only once offset <= size holds keeps the unsigned difference from wrapping. With a
  // ring of 100 bytes, 10 bytes at offset 90 fit and 11 are refused.
  return size != 0 && offset <= size && bytes.size() <= size - offset;
}

bool NullSoundDevice::start() {
  if (ring_bytes_.load() == 0) return false;
  played_.store(0);
  // Stored before playing_ is set, so a concurrent play_position that sees the device playing
  // measures from this start.
  started_.store(Clock::now().time_since_epoch().count());
  playing_.store(true);
  return true;
}

void NullSoundDevice::stop() {
  // The exchange lets one stop per start record the position; a repeated stop leaves it as it was.
  if (!playing_.exchange(false)) return;
  if (pace_ == Pace::real_time) played_.store(elapsed_bytes());
}

void NullSoundDevice::advance(std::uint64_t bytes) {
  if (pace_ == Pace::on_demand && playing_.load()) played_.fetch_add(bytes);
}

}  // namespace platform
