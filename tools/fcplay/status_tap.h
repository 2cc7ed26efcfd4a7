// The status tap of live playback: the source the stream output pulls from. It hands on the
// library's render frame by frame, plays silence until playback is marked started (the live
// start's 400 ms lead-in) and after a bound of song ticks, and keeps a packed snapshot of every
// frame (entry, row, speed, voice levels) in a small ring of atomics indexed by frame.
// render runs on the rendering thread (the prefill, then the refill thread); the main thread
// marks the start and reads the snapshots and the end by the device's play position. No locks.
#pragma once
#include <atomic>
#include <cstdint>
#include <limits>
#include <span>

#include "audio/sound_source.h"
#include "fc14/fc14.h"
#include "tools/fcplay/status_line.h"

namespace fcplay {

class StatusTap final : public audio::SoundSource {
 public:
  static constexpr std::uint64_t never = std::numeric_limits<std::uint64_t>::max();

  explicit StatusTap(fc14_module* module) : module_(module) {}

  // Before playback: the song ends after `stop_ticks` ticks when `bounded`.
  void reset(bool bounded, std::uint64_t stop_ticks);
  // From the next frame on, the song plays: every frame before is the lead-in's silence.
  void start() { started_.store(true, std::memory_order_release); }
  void render(std::span<std::uint8_t> bytes) override;

  // The first frame after the song's last tick, or `never`.
  std::uint64_t end_frame() const { return end_frame_.load(std::memory_order_acquire); }
  // What frame `heard_frame` showed; before the song's first tick, the song's start.
  StatusInfo status(std::uint64_t heard_frame) const;

 private:
  static constexpr std::uint64_t snapshot_frames = 64;  // 1.28 s, far more than the ring's 400 ms

  void begin_frame();
  std::uint64_t pack(bool silent) const;

  fc14_module* module_;
  bool bounded_ = false;
  std::uint64_t stop_ticks_ = 0;
  std::atomic<bool> started_{false};
  // Rendering thread only.
  std::uint64_t frames_ = 0;      // frames begun
  std::uint32_t offset_ = 0;      // bytes of the current frame already handed on
  std::uint64_t song_ticks_ = 0;  // ticks the song has made (one past stop_ticks once ended)
  bool silent_ = false;           // the current frame is the lead-in or after the song's end
  // Published to the main thread.
  std::atomic<std::uint64_t> first_song_frame_{never};
  std::atomic<std::uint64_t> end_frame_{never};
  std::atomic<std::uint64_t> snapshots_[snapshot_frames] = {};
};

}  // namespace fcplay
