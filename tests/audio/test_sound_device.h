// The null sound device on demand, as the tests drive it: it keeps a copy of what is written into
// its ring, counts the bytes written, opens, closes and position reads (so a test can wait for
// the refill thread's next passes), and can be told to fail at open or at start, or to hold
// writes until released. TestSoundHost offers it with the system's threads, as the desktop does.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/host.h"
#include "platform/null/null_sound_device.h"

namespace audio::testing {

class TestSoundDevice : public platform::NullSoundDevice {
 public:
  TestSoundDevice() : NullSoundDevice(Pace::on_demand) {}

  bool fail_open = false;
  bool fail_start = false;

  bool open(std::uint32_t rate, std::uint32_t ring_bytes, platform::WindowToken window) override {
    std::lock_guard lock(m_);
    ++opens_;
    opened_for_ = window;
    opened_at_ = rate;
    if (fail_open) return false;
    ring_.assign(ring_bytes, 0);
    written_ = 0;
    return NullSoundDevice::open(rate, ring_bytes, window);
  }
  void close() override {
    std::lock_guard lock(m_);
    ++closes_;
    NullSoundDevice::close();
  }
  std::uint64_t play_position() override {
    const std::uint64_t p = NullSoundDevice::play_position();
    std::lock_guard lock(m_);
    ++reads_;
    changed_.notify_all();
    return p;
  }
  bool write(std::uint32_t offset, std::span<const std::uint8_t> bytes) override {
    std::unique_lock lock(m_);
    ++writers_waiting_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !held_; });
    --writers_waiting_;
    if (!NullSoundDevice::write(offset, bytes)) return false;
    std::copy(bytes.begin(), bytes.end(), ring_.begin() + offset);
    written_ += bytes.size();
    return true;
  }
  bool start() override { return !fail_start && NullSoundDevice::start(); }

  // Moves the play position to `played` bytes and returns once the refill thread has finished
  // the pass that saw it (four position reads later: at most one pass begun before it, the pass
  // itself with its check after rendering, and the start of the next).
  bool play_to(std::uint64_t played) {
    move_to(played);
    std::unique_lock lock(m_);
    const int until = reads_ + 4;
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return reads_ >= until; });
  }

  // Moves the play position to `played` bytes (forward only), as any thread may.
  void move_to(std::uint64_t played) { advance(played - NullSoundDevice::play_position()); }

  // Writes wait while held; waits until a writer is held.
  void hold_writes() {
    std::lock_guard lock(m_);
    held_ = true;
  }
  bool wait_for_held_writer() {
    std::unique_lock lock(m_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return writers_waiting_ > 0; });
  }
  void release_writes() {
    {
      std::lock_guard lock(m_);
      held_ = false;
    }
    changed_.notify_all();
  }

  std::uint8_t ring_byte(std::uint32_t at) {
    std::lock_guard lock(m_);
    return ring_.at(at);
  }
  std::vector<std::uint8_t> ring() {
    std::lock_guard lock(m_);
    return ring_;
  }
  // Bytes written into the ring since the last open.
  std::uint64_t bytes_written() {
    std::lock_guard lock(m_);
    return written_;
  }
  int opens() {
    std::lock_guard lock(m_);
    return opens_;
  }
  int closes() {
    std::lock_guard lock(m_);
    return closes_;
  }
  // The rate the last open was for.
  std::uint32_t opened_at() {
    std::lock_guard lock(m_);
    return opened_at_;
  }
  // The window the last open was for.
  platform::WindowToken opened_for() {
    std::lock_guard lock(m_);
    return opened_for_;
  }

 private:
  std::mutex m_;
  std::condition_variable changed_;
  std::vector<std::uint8_t> ring_;
  std::uint64_t written_ = 0;
  int opens_ = 0, closes_ = 0, reads_ = 0, writers_waiting_ = 0;
  platform::WindowToken opened_for_ = platform::WindowToken::none;
  std::uint32_t opened_at_ = 0;
  bool held_ = false;
};

class TestSoundHost : public platform::SoundHost {
 public:
  TestSoundDevice device;
  platform::WindowToken foreground = platform::WindowToken{0x51};  // what foreground_window gives

  platform::SoundDevice& sound_device() override { return device; }
  platform::WindowToken foreground_window() override { return foreground; }
};

}  // namespace audio::testing
