// The watched song's sound source (watched_song.h): a library handle's song that a newly compiled one replaces at a tick
// boundary, without a lock and without a gap. The watching thread prepares the new handle where
// the song will be (the entry playing and the ticks into it), offers it through an atomic for one
// tick, and takes back what the rendering thread hands over: the old handle after a swap, or the
// offered one when its tick had already been rendered. An offer at a tick rendered already can
// still be taken when the stream output renders the ring again from there (rewind), so that the
// change is heard before the ring has played what was rendered ahead. render and rewind run on
// the rendering thread; the rest on the watching thread. The handles are the caller's; nothing
// here opens or closes one.
#pragma once
#include <atomic>
#include <cstdint>
#include <span>

#include "audio/sound_source.h"
#include "fc14/fc14.h"

namespace player {

// Songs are handed over at tick boundaries, so a rate for them gives every tick the same whole
// number of frames: 44,100, 48,000, 96,000 and the like.
constexpr bool whole_tick_rate(std::uint32_t rate) { return rate % FC14_TICKS_PER_SECOND == 0; }

// Where the song stands at a tick boundary: the next tick to render and the sequence entry it
// plays in, with the ticks of that entry already rendered.
struct SongPlace {
  std::uint32_t tick = 0;   // ticks rendered since playback started (modulo 2^32)
  std::uint32_t entry = 0;  // sequence entry
  std::uint32_t into = 0;   // ticks of the entry rendered before `tick` (at most 65,535)
};

class SongSwap final : public audio::SoundSource {
 public:
  // Every handle renders at `rate`, a whole number of frames a tick (see whole_tick_rate).
  explicit SongSwap(fc14_module* first, std::uint32_t rate = FC14_SAMPLE_RATE)
      : tick_frames_(rate / FC14_TICKS_PER_SECOND), current_(first) {}

  void render(std::span<std::uint8_t> bytes) override;
  // Back to the tick an offer waits for, when that tick has been rendered (it is then taken at the
  // next render); to no other frame.
  bool rewind(std::uint64_t frame) override;
  std::uint32_t tick_frames() const { return tick_frames_; }
  // The handle rendering now. Rendering thread (the status tap's snapshot), or any thread while
  // nothing renders.
  fc14_module* current() const { return current_; }

  // Watching thread. Where the song stood at the latest tick boundary.
  SongPlace place() const;
  // Where the song stood at tick `tick`, while that tick boundary is among the last rendered ones
  // (about a second); false when it is not.
  bool place_at(std::uint32_t tick, SongPlace* at) const;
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
  static constexpr std::uint32_t place_ticks = 64;  // the places kept: 1.28 s

  void begin_tick();
  void note_place();

  const std::uint32_t tick_frames_;
  // Rendering thread only.
  fc14_module* current_;
  std::uint32_t offset_ = 0;  // bytes of the current tick already rendered
  std::uint32_t tick_ = 0;
  std::uint32_t entry_ = 0, row_ = 0, entry_start_ = 0;
  bool placed_ = false;  // entry_ and row_ hold the last tick's
  // Shared.
  std::atomic<std::uint64_t> place_{0};         // SongPlace packed: tick, entry (16), into (16)
  std::atomic<std::uint64_t> places_[place_ticks] = {};  // the latest ones, by tick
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

// How far ahead of the tick heard a change is brought in when the ring is rendered again: the
// output's next refill (within 40 ms) must reach it while the device is still over
// audio::rewrite_margin_ms from it, even after the device has taken ~93 ms at once.
constexpr std::uint32_t splice_lead_ticks = 12;  // 240 ms

// What offer_spliced did: whether the offer is out, and the tick from which the output must render
// the ring again for it to be taken there (none: it is taken at the next tick rendered).
struct SplicedOffer {
  bool offered = false;
  bool rewrite = false;
  std::uint32_t tick = 0;
};

// Places `next` where the song stood splice_lead_ticks after `heard_ticks` (the ticks heard so
// far) and offers it there, for the output to render again from that tick (output_rewrite); as
// offer_placed when that tick is not among the places kept (not yet rendered, or too old).
// Watching thread.
SplicedOffer offer_spliced(SongSwap& swap, fc14_module* next, std::uint64_t heard_ticks);

// The status tap's snapshot of the handle rendering now (context: the SongSwap).
std::uint64_t take_swapped_status(void* swap);

}  // namespace player
