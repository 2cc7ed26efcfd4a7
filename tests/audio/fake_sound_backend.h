// A scripted stand-in for the sound device, event, timer and thread. The test sets the play
// position, decides which opening step fails and what each lock returns, and drives the refill
// thread one pass at a time: pulse() wakes it from its wait and returns once it waits again.
// Every call is logged in order so tests can check sequences.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound_backend.h"

namespace audio::testing {

class FakeSoundBackend : public SoundBackend {
 public:
  enum class Fail { none, device, cooperative_level, primary, ring };

  ~FakeSoundBackend() override {
    {
      std::lock_guard lk(m_);
      resumed_ = true;
      abandon_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // Script.
  Fail fail = Fail::none;
  std::deque<LockResult> lock_results;  // consumed one per lock; ok once empty
  int join_failures = 0;                // join_thread reports "still running" this many times
  void set_position_bytes(std::uint64_t played) {
    std::lock_guard lk(m_);
    played_ = played;
  }

  // Observations.
  std::vector<std::uint8_t> ring;
  std::vector<std::string> log() {
    std::lock_guard lk(m_);
    return log_;
  }
  int count(const std::string& call) {
    std::lock_guard lk(m_);
    int n = 0;
    for (const auto& entry : log_) n += entry == call;
    return n;
  }
  bool thread_ended() {
    std::lock_guard lk(m_);
    return ended_;
  }

  // Wakes the refill thread once it waits, and returns when it waits again (one whole pass) or
  // has ended. False if the thread never came to wait.
  bool pulse() { return step(true); }
  bool time_out() { return step(false); }

  // SoundBackend.
  bool create_device() override { return record("create_device", fail != Fail::device); }
  bool set_cooperative_level(void*) override {
    return record("set_cooperative_level", fail != Fail::cooperative_level);
  }
  bool create_primary_buffer() override {
    return record("create_primary_buffer", fail != Fail::primary);
  }
  bool create_ring(std::uint32_t bytes, const WaveFormat& format) override {
    if (fail == Fail::ring) return record("create_ring", false);
    ring.assign(bytes, 0);
    format_ = format;
    return record("create_ring", true);
  }
  void set_format(const WaveFormat&) override { record("set_format"); }
  void release_device() override { record("release_device"); }
  std::uint64_t play_position() override {
    std::lock_guard lk(m_);
    return played_;
  }
  LockResult lock(std::uint32_t offset, std::uint32_t bytes, RingRegions& r) override {
    LockResult result = LockResult::ok;
    {
      std::lock_guard lk(m_);
      if (!lock_results.empty()) {
        result = lock_results.front();
        lock_results.pop_front();
      }
    }
    record("lock " + std::to_string(offset) + " " + std::to_string(bytes));
    if (result == LockResult::ok) r = RingRegions{ring.data() + offset, bytes, nullptr, 0};
    return result;
  }
  void unlock(const RingRegions&) override { record("unlock"); }
  void restore() override { record("restore"); }
  void set_position(std::uint32_t offset) override {
    record("set_position " + std::to_string(offset));
  }
  void play_looping() override { record("play_looping"); }
  void stop() override { record("stop"); }
  void create_event() override { record("create_event"); }
  void start_timer(std::uint32_t period) override {
    record("start_timer " + std::to_string(period));
  }
  void stop_timer() override { record("stop_timer"); }
  void set_thread_time_critical() override { record("set_thread_time_critical"); }
  void close_handles() override { record("close_handles"); }

  bool wait_event(std::uint32_t) override {
    std::unique_lock lk(m_);
    waiting_ = true;
    ++waits_;
    cv_.notify_all();
    cv_.wait(lk, [&] { return pulses_ > 0 || timeouts_ > 0 || abandon_; });
    waiting_ = false;
    if (pulses_ > 0) {
      --pulses_;
      return true;
    }
    if (timeouts_ > 0) --timeouts_;
    return false;
  }
  void pulse_event() override {  // lost when nobody waits
    {
      std::lock_guard lk(m_);
      log_.push_back("pulse_event");
      if (waiting_) pulses_ = 1;
    }
    cv_.notify_all();
  }
  bool create_thread(void (*proc)(void*), void* arg) override {
    record("create_thread");
    thread_ = std::thread([this, proc, arg] {
      {
        std::unique_lock lk(m_);
        cv_.wait(lk, [&] { return resumed_; });
        if (abandon_) return;
      }
      proc(arg);
      std::lock_guard lk(m_);
      ended_ = true;
      cv_.notify_all();
    });
    return true;
  }
  void resume_thread() override {
    {
      std::lock_guard lk(m_);
      log_.push_back("resume_thread");
      resumed_ = true;
    }
    cv_.notify_all();
  }
  bool join_thread(std::uint32_t timeout_ms) override {
    std::unique_lock lk(m_);
    log_.push_back("join_thread");
    if (join_failures > 0) {
      --join_failures;
      return false;
    }
    if (!cv_.wait_for(lk, std::chrono::milliseconds(timeout_ms), [&] { return ended_; }))
      return false;
    lk.unlock();
    thread_.join();
    return true;
  }

 private:
  bool record(const std::string& call, bool result = true) {
    std::lock_guard lk(m_);
    log_.push_back(call);
    return result;
  }
  bool step(bool pulse) {
    using namespace std::chrono_literals;
    std::unique_lock lk(m_);
    if (!cv_.wait_for(lk, 2s, [&] { return waiting_ || ended_; }) || ended_) return false;
    const int before = waits_;
    (pulse ? pulses_ : timeouts_) = 1;
    cv_.notify_all();
    return cv_.wait_for(lk, 2s, [&] { return (waiting_ && waits_ > before) || ended_; });
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::string> log_;
  std::uint64_t played_ = 0;
  WaveFormat format_{};
  std::thread thread_;
  bool resumed_ = false, ended_ = false, waiting_ = false, abandon_ = false;
  int waits_ = 0, pulses_ = 0, timeouts_ = 0;
};

}  // namespace audio::testing
