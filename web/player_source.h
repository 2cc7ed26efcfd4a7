// The player page's live source: a module handle of the C library as the stream output's one
// source. It is silent until started, so the output's prefill is the 400 ms of silence every live
// playback begins with; then it renders the song tick by tick and keeps the song's status after
// each tick, so that the page shows what is heard, not what was rendered last. Ticks are counted
// at the handle's output rate (tick k begins at frame floor(k x rate / 50)). Main thread only
// (the page's refill passes run there too).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/sound_source.h"
#include "fc14/fc14.h"

namespace web {

struct HeardStatus {
  bool lead_in = true;  // nothing of the song heard yet
  fc14_status song{};   // entry, row, speed, levels; `frames` is unused
  std::uint64_t ticks = 0;  // song ticks heard (from the first tick given to reset)
};

class PlayerSource final : public audio::SoundSource {
 public:
  // Plays `module` (rendering at `rate`) from where it stands once started, counting that place as
  // tick `first_tick`; silence until then.
  void reset(fc14_module* module, std::uint32_t rate = FC14_SAMPLE_RATE,
             std::uint64_t first_tick = 0);
  void start() { started_ = true; }
  void render(std::span<std::uint8_t> bytes) override;
  // What is heard `frame` frames after the first one this source rendered.
  HeardStatus heard(std::uint64_t frame) const;

 private:
  static constexpr std::size_t history_ticks = 64;  // 1.28 s, far more than the ring's 400 ms

  // The tick that frame `frame` of the song (from the start) lies in.
  std::uint64_t tick_of(std::uint64_t frame) const;
  std::uint64_t tick_start(std::uint64_t tick) const;

  fc14_module* module_ = nullptr;
  std::uint32_t rate_ = FC14_SAMPLE_RATE;
  std::uint64_t first_tick_ = 0;
  bool started_ = false;
  std::uint64_t silent_frames_ = 0;  // rendered before the start
  std::uint64_t song_frames_ = 0;    // of the song rendered since
  fc14_status before_song_{};        // the start entry, row 0, the starting speed
  std::array<fc14_status, history_ticks> history_{};  // by song tick
};

}  // namespace web
