// The watched song's hand-overs (see watched_song.h).
#include "player/watched_song.h"

#include <utility>

#include "player/live_status.h"

namespace player {

// Moves module handles along one path: take() puts a compile in next_, step() moves it to offered_
// and into the swap, and when the swap hands back the old song, the offer becomes playing_ and the
// old one stays in replaced_ until its tick is heard. step() does nothing before play(). stop()
// leaves next_ alone, so the destructor closes it separately.
WatchedSong::~WatchedSong() {
  stop();
  fc14_close(next_);
}

fc14_module* WatchedSong::open(const std::vector<std::uint8_t>& image) const {
  fc14_module* m = nullptr;
  if (fc14_open_memory(image.data(), image.size(), &m) != FC14_OK) return nullptr;
  fc14_set_stereo(m, stereo_);
  fc14_set_output(m, rate_, interpolation_);
  return m;
}

bool WatchedSong::take(songc::CompileResult compiled, const std::string& source) {
  // Replaced on each take, so a good compile clears the old errors. A failed one leaves image_ and
  // next_ as they were.
  errors_ = std::move(compiled.errors);
  if (!errors_.empty()) return false;
  fc14_module* m = open(compiled.image);
  if (m == nullptr) {
    errors_.push_back(source + ": the compiled module was refused");
    return false;
  }
  image_ = std::move(compiled.image);
  fc14_info info{};
  fc14_get_info(m, &info);
  // If playback began at entry 12 and the new song has 10 entries, it starts at 0.
  fc14_start_at(m, from_entry_ < info.sequence_entries ? from_entry_ : 0);
  compiled_facts_ = facts_from_start(m);
  fc14_close(next_);
  next_ = m;
  return true;
}

ModuleHandle WatchedSong::next_song() {
  if (next_ != nullptr) return ModuleHandle(std::exchange(next_, nullptr));
  return ModuleHandle(image_.empty() ? nullptr : open(image_));
}

SongSwap& WatchedSong::play(ModuleHandle first) {
  stop();
  playing_ = first.release();
  fc14_status placed{};
  fc14_get_status(playing_, &placed);  // before its first tick: the entry it starts at
  from_entry_ = placed.entry;
  playing_facts_ = facts_from_start(playing_);
  swap_ = std::make_unique<SongSwap>(playing_, rate_);
  return *swap_;
}

void WatchedSong::stop() {
  if (!swap_) return;
  // Slots can share a handle: after a swap that step() has not yet seen, current() is offered_ and
  // the returned one is playing_. The loop closes a handle only at its first appearance.
  fc14_module* held[] = {swap_->take_returned(), offered_, swap_->current(), playing_, replaced_};
  for (std::size_t i = 0; i < std::size(held); ++i) {
    bool first = held[i] != nullptr;
    for (std::size_t j = 0; j < i; ++j) first = first && held[j] != held[i];
    if (first) fc14_close(held[i]);
  }
  swap_.reset();
  playing_ = offered_ = replaced_ = nullptr;
  offer_out_ = false;
}

namespace {

// Whether tick `tick` has been heard when `heard_ticks` have (ticks counted modulo 2^32).
bool is_heard(std::uint32_t tick, std::uint64_t heard_ticks) {
  // The signed difference survives the wrap: tick 0xFFFFFFFE with 5 heard gives 7, so it is heard.
  // This holds while the two are less than 2^31 ticks apart.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(heard_ticks) - tick) >= 0;
}

}  // namespace

const fc14_module* WatchedSong::heard(std::uint64_t heard_ticks) const {
  return replaced_ != nullptr && !is_heard(replaced_until_, heard_ticks) ? replaced_ : playing_;
}

std::optional<std::uint32_t> WatchedSong::step(std::uint64_t heard_ticks) {
  if (!swap_) return std::nullopt;
  if (fc14_module* back = swap_->take_returned()) {
    offer_out_ = false;
    if (back != offered_) {  // else its tick had been rendered already: offered again below
      fc14_close(replaced_);  // one replaced earlier, if its tick is still unheard
      replaced_ = back;       // the song it replaced
      replaced_until_ = swap_->last_swap_tick();
      playing_ = std::exchange(offered_, nullptr);
      playing_facts_ = offered_facts_;
    }
  }
  if (replaced_ != nullptr && is_heard(replaced_until_, heard_ticks))
    fc14_close(std::exchange(replaced_, nullptr));
  // While an offer is unsettled, newer compiles wait in next_, where take() can still replace
  // them.
  if (offered_ == nullptr && next_ != nullptr) {
    offered_ = std::exchange(next_, nullptr);
    // Copied because a later take() overwrites compiled_facts_ before this offer is settled.
    offered_facts_ = compiled_facts_;
  }
  if (offered_ == nullptr || offer_out_) return std::nullopt;
  const SplicedOffer made = offer_spliced(*swap_, offered_, heard_ticks);
  // If the offer was not made, this stays false and the next step tries the same handle again.
  offer_out_ = made.offered;
  if (!made.rewrite) return std::nullopt;
  return made.tick;
}

}  // namespace player
