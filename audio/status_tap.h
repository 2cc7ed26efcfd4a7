// What is heard now, for a live player that shows it: a source that hands another one on tick by
// tick and, after the first bytes of each tick (which run the tick), keeps a 64-bit snapshot that
// the player's own function packs (where its song is, its levels), in a small ring of atomics
// indexed by tick. It can end the sound after a bound of ticks (silence then). The player asks
// with the device's play position, which counts the output's lead-in too, what is heard there.
// Ticks are counted at the rate of the sound (tick_start in channels.h).
// render runs on the rendering thread (the refill thread); heard on any thread. No locks.
#pragma once
#include <atomic>
#include <cstdint>
#include <limits>
#include <span>

#include "audio/sound_source.h"
#include "platform/sound_format.h"

namespace audio {

class StatusTap final : public SoundSource {
 public:
  using Snapshot = std::uint64_t;
  using Take = Snapshot (*)(void* context);
  static constexpr std::uint64_t no_limit = std::numeric_limits<std::uint64_t>::max();

  struct Heard {
    bool lead_in = true;      // nothing of the source heard yet
    std::uint64_t ticks = 0;  // ticks of the source heard before this one
    std::uint64_t frames = 0;  // frames of the source heard before this moment
    Snapshot snapshot = 0;    // the heard tick's; before the first, the one taken at reset
    bool ended = false;       // every tick up to the limit has been heard
  };

  // Before playback: `source` from its start, at `rate` frames per second, snapshots by
  // take(context), silence after `tick_limit` ticks. Takes the snapshot that stands for the time
  // before the first tick.
  void reset(SoundSource& source, Take take, void* context, std::uint64_t tick_limit = no_limit,
             std::uint32_t rate = platform::sound_rate);
  void render(std::span<std::uint8_t> bytes) override;
  // To the start of a sounding tick begun already, when the source goes back there too; the
  // snapshots are taken again as the ticks are rendered again.
  bool rewind(std::uint64_t frame) override;
  // What is heard when the device has played `device_bytes` bytes since it started.
  Heard heard(std::uint64_t device_bytes) const;

 private:
  static constexpr std::uint64_t snapshot_ticks = 64;  // 1.28 s, far more than the ring's 400 ms

  SoundSource* source_ = nullptr;
  Take take_ = nullptr;
  void* context_ = nullptr;
  std::uint64_t limit_ = no_limit;
  std::uint32_t rate_ = platform::sound_rate;
  // Rendering thread only: bytes of the current tick already handed on, and whether it is silent.
  std::uint32_t offset_ = 0;
  bool silent_ = false;
  Snapshot before_ = 0;
  std::atomic<std::uint64_t> ticks_{0};  // ticks begun by the source
  std::atomic<Snapshot> snapshots_[snapshot_ticks] = {};
};

}  // namespace audio
