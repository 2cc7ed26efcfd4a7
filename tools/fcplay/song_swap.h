// Watch mode's sound source: a library handle's song that a newly compiled one replaces at a tick
// boundary, without a lock and without a gap. The watching thread prepares the new handle where
// the song will be (the entry playing and the ticks into it), offers it through an atomic for one
// tick, and takes back what the rendering thread hands over: the old handle after a swap, or the
// offered one when its tick had already been rendered. render runs on the rendering thread; the
// rest on the watching thread. The handles are the caller's; nothing here opens or closes one.
#pragma once
#include <atomic>
#include <cstdint>
#include <span>

#include "audio/sound_source.h"
#include "fc14/fc14.h"

namespace fcplay {

// Where the song stands at a tick boundary: the next tick to render and the sequence entry it
// plays in, with the ticks of that entry already rendered.
struct SongPlace {
  std::uint32_t tick = 0;   // ticks rendered since playback started (modulo 2^32)
  std::uint32_t entry = 0;  // sequence entry
  std::uint32_t into = 0;   // ticks of the entry rendered before `tick` (at most 65,535)
};

class SongSwap final : public audio::SoundSource {
 public:
  explicit SongSwap(fc14_module* first) : current_(first) {}

  void render(std::span<std::uint8_t> bytes) override;
  // The handle rendering now. Rendering thread (the status tap's snapshot), or any thread while
  // nothing renders.
  fc14_module* current() const { return current_; }

  // Watching thread. Where the song stood at the latest tick boundary.
  SongPlace place() const;
  // Offers `next`, placed at `at` (fc14_start_at(at.entry), then fc14_seek past at.into ticks), to
  // take over from tick at.tick. False, and nothing changes, while an earlier offer or a handed-back
  // handle waits.
  bool offer(fc14_module* next, SongPlace at);
  // The handle the rendering thread gave back (the replaced one, or an offer whose tick was past),
  // once; null when there is none.
  fc14_module* take_returned();
  // Swaps done so far, and the tick at which the latest took over.
  std::uint32_t swaps() const { return swaps_.load(std::memory_order_acquire); }
  std::uint32_t last_swap_tick() const { return swap_tick_.load(std::memory_order_acquire); }

 private:
  void begin_tick();
  void note_place();

  // Rendering thread only.
  fc14_module* current_;
  std::uint32_t offset_ = 0;  // bytes of the current tick already rendered
  std::uint32_t tick_ = 0;
  std::uint32_t entry_ = 0, row_ = 0, entry_start_ = 0;
  bool placed_ = false;  // entry_ and row_ hold the last tick's
  // Shared.
  std::atomic<std::uint64_t> place_{0};         // SongPlace packed: tick, entry (16), into (16)
  std::atomic<std::uint64_t> offered_place_{0};
  std::atomic<fc14_module*> offered_{nullptr};
  std::atomic<fc14_module*> returned_{nullptr};
  std::atomic<std::uint32_t> swaps_{0};
  std::atomic<std::uint32_t> swap_tick_{0};
};

// Places `next` where the song stands now (the entry reached and the ticks into it; the first
// entry when `next` has fewer entries), so that it goes on from the next tick to render, and
// offers it. Watching thread; false as SongSwap::offer.
bool offer_placed(SongSwap& swap, fc14_module* next);

// The status tap's snapshot of the handle rendering now (context: the SongSwap).
std::uint64_t take_swapped_status(void* swap);

}  // namespace fcplay
