// Watch mode's main-thread side: notices a saved change to any file of a song source (the source
// and its includes, by their sizes, modification and status change times (platform/file_stamp.h),
// asked every few tens of milliseconds: portable, and no library needed), compiles it again, and
// hands the new song to the watched song (player/watched_song.h), which brings it in at the entry
// and tick the song has reached. A source with errors keeps the old song playing; its first error
// stays on show until the source compiles (a file made readable again changes its status change
// time, so it is read again at the next look). Each swap heard is reported with the time from the
// change that made it. Main thread only.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_stamp.h"
#include "player/live_player.h"
#include "player/module_handle.h"
#include "player/song_swap.h"
#include "player/watched_song.h"

namespace fcplay {

class SourceWatch {
 public:
  // `files`: what the compile that opened `playing` read; `stereo`, `interpolation` and `rate` (a
  // whole_tick_rate) as the command line set them.
  SourceWatch(std::string path, const std::vector<std::string>& files, int stereo,
              fc14_interpolation interpolation, player::ModuleHandle playing,
              std::uint32_t rate = FC14_SAMPLE_RATE);
  // Closes what it holds; call only once nothing renders through the swap.
  ~SourceWatch() = default;
  SourceWatch(const SourceWatch&) = delete;
  SourceWatch& operator=(const SourceWatch&) = delete;

  player::SongSwap& swap() { return *song_.swap(); }
  // The handle playing, as this side last learnt it (its tables may be read while it renders).
  const fc14_module* playing() const { return song_.playing(); }
  // The handle heard at the last step's heard tick: the song a swap replaced until the swap's
  // tick is heard (its tables may be read while the swap renders).
  const fc14_module* heard() const { return song_.heard(heard_ticks_); }

  // The song's facts for the status line, as the song playing has them now.
  const player::SongFacts& facts() const { return song_.playing_facts(); }

  // One look, with the ticks heard so far: hands back what the rendering side returned, offers
  // again an offer it missed, and compiles the source when a file changed. What the live player
  // shows of it: "song.fcs: rebuilt, heard 212 ms after the save" once for each swap heard since
  // the last step (the log, a line each, with the new song's facts), the source's first error
  // while it has one (instead of the status line), and the tick from which the output must render
  // its ring again for a new song to be heard there (output_rewrite), when one was just offered so.
  player::LiveNote step(std::uint64_t heard_ticks);

 private:
  using Clock = std::chrono::steady_clock;
  using Stamps = std::vector<std::pair<std::string, platform::FileStamp>>;

  // A swap done whose tick is not yet heard, and when the change it brings in was made.
  struct Unheard {
    std::uint32_t tick;
    Clock::time_point changed;
  };

  void remember(const std::vector<std::string>& files, const Stamps& before = {});
  bool changed() const;
  void rebuild(std::int64_t unchanged_ns);

  std::string path_;
  player::WatchedSong song_;
  Stamps files_;
  std::int64_t unchanged_ns_;        // the last look that found no file changed (system time)
  Clock::time_point changed_{};      // when the change compiled last was made
  std::uint32_t swaps_seen_ = 0;
  std::vector<Unheard> unheard_;
  std::uint64_t heard_ticks_ = 0;
  std::string error_;
};

}  // namespace fcplay
