// A song that each new compile of its source replaces while it plays: fcplay's watch mode and the
// composing page. It opens every good compile as a handle set to the player's stereo, rate and
// interpolation, offers the newest to the song swap where the song will be a little after the tick
// heard (for the output to render its ring again from there), takes back what the swap hands over
// (the replaced song, kept until its last tick is heard, or an offer whose tick had passed,
// offered again), and closes each handle once. A compile with errors, or one the library refuses,
// leaves the old song playing. Main thread (the swap's watching side); the swap renders on the
// rendering thread.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fc14/fc14.h"
#include "player/module_handle.h"
#include "player/song_swap.h"
#include "player/status_line.h"
#include "songc/compiler.h"

namespace player {

class WatchedSong {
 public:
  // Every handle is narrowed to `stereo` percent and renders at `rate` (a whole_tick_rate) with
  // `interpolation`.
  WatchedSong(int stereo, fc14_interpolation interpolation, std::uint32_t rate = FC14_SAMPLE_RATE)
      : stereo_(stereo), interpolation_(interpolation), rate_(rate) {}
  ~WatchedSong();  // closes what it holds; only once nothing renders through the swap
  WatchedSong(const WatchedSong&) = delete;
  WatchedSong& operator=(const WatchedSong&) = delete;

  // Takes a compile of `source`: without errors its module is the song to come (replacing one that
  // waits to be offered), and the next step offers it while something plays. False when it has
  // errors, or when the library refuses its module ("SOURCE: the compiled module was refused"):
  // errors() says so, and the song playing goes on.
  bool take(songc::CompileResult compiled, const std::string& source);
  // The errors of the last compile taken, in source order (none when it was good).
  const std::vector<std::string>& errors() const { return errors_; }
  // The module of the last good compile (empty before one).
  const std::vector<std::uint8_t>& image() const { return image_; }
  // The handle of the last good compile while it waits to be offered (right after take), else null.
  const fc14_module* newest() const { return next_; }
  // The facts of the last good compile (zeros before one), and of the song the swap renders as
  // this side last learnt it: the entries, and one pass from the entry the playing began at (the
  // one the song given to play() was placed at; a compile with fewer entries, from its first).
  const SongFacts& compiled_facts() const { return compiled_facts_; }
  const SongFacts& playing_facts() const { return playing_facts_; }
  // A song is compiled and not yet playing (waiting to be offered, or offered and not yet taken).
  bool waiting() const { return next_ != nullptr || offered_ != nullptr; }

  // The song to start playing: the one waiting, else a new handle of the last good compile; none
  // without one. The caller places it (fc14_start_at) before play().
  ModuleHandle next_song();
  // Starts a swap that renders `first` (ending any earlier one: see stop).
  SongSwap& play(ModuleHandle first);
  // Ends the swap once nothing renders through it: every handle it held is closed; a song waiting
  // to be offered stays for the next play.
  void stop();
  // The swap while something plays, else null.
  SongSwap* swap() { return swap_.get(); }
  // The handle the swap renders, as this side last learnt it (its tables may be read while it
  // renders); null while nothing plays.
  const fc14_module* playing() const { return playing_; }
  // The handle heard when `heard_ticks` have been heard: the song a swap replaced (kept open until
  // then) while the swap's tick is still to be heard, else playing().
  const fc14_module* heard(std::uint64_t heard_ticks) const;

  // One look while playing, with the ticks heard so far: takes back what the swap handed over
  // (closing a replaced song once its last tick is heard) and offers the newest song (again).
  // The tick from which the output must render its ring again for the offer to be heard there
  // (output_rewrite), when one was just offered so.
  std::optional<std::uint32_t> step(std::uint64_t heard_ticks);

 private:
  fc14_module* open(const std::vector<std::uint8_t>& image) const;

  int stereo_;
  fc14_interpolation interpolation_;
  std::uint32_t rate_;
  std::vector<std::string> errors_;
  std::vector<std::uint8_t> image_;
  std::unique_ptr<SongSwap> swap_;
  fc14_module* playing_ = nullptr;  // the handle the swap renders (or last rendered)
  fc14_module* replaced_ = nullptr;  // the song the latest swap replaced, until its tick is heard
  std::uint32_t replaced_until_ = 0;  // that tick
  fc14_module* offered_ = nullptr;  // offered, or to be offered again
  bool offer_out_ = false;          // offered_ waits in the swap
  fc14_module* next_ = nullptr;     // compiled, not yet offered
  std::uint32_t from_entry_ = 0;    // where the playing began
  SongFacts compiled_facts_;        // of next_ and of each handle opened from image_
  SongFacts offered_facts_;
  SongFacts playing_facts_;
};

}  // namespace player
