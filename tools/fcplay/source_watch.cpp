// Watch mode's rebuilds (see source_watch.h).
#include "tools/fcplay/source_watch.h"

#include <algorithm>

#include "songc/compiler.h"

namespace fcplay {

SourceWatch::SourceWatch(std::string path, const std::vector<std::string>& files, int stereo,
                         fc14_interpolation interpolation, player::ModuleHandle playing,
                         std::uint32_t rate)
    : path_(std::move(path)),
      song_(stereo, interpolation, rate),
      unchanged_ns_(platform::now_ns()) {
  song_.play(std::move(playing));
  remember(files);
}

// Stamps taken before a compile stand for the files it read: a save during the compile is then
// still a change at the next look. A file the compile found new is stamped now.
void SourceWatch::remember(const std::vector<std::string>& files, const Stamps& before) {
  files_.clear();
  for (const std::string& f : files) {
    const auto known = std::find_if(before.begin(), before.end(),
                                    [&](const auto& seen) { return seen.first == f; });
    files_.emplace_back(f, known != before.end() ? known->second : platform::file_stamp(f));
  }
}

bool SourceWatch::changed() const {
  for (const auto& [f, seen] : files_)
    if (platform::file_stamp(f) != seen) return true;
  return false;
}

// The change's moment: the latest modification or status change of a file that changed, when it
// falls between the last look that found nothing changed and now; else that look (a copy that
// kept an old time, or a clock that disagrees, says nothing of when the change was made, which
// was no earlier).
void SourceWatch::rebuild(std::int64_t unchanged_ns) {
  const std::int64_t now = platform::now_ns();
  const Clock::time_point now_here = Clock::now();
  Stamps before;
  std::int64_t made = unchanged_ns;
  for (const auto& [f, seen] : files_) {
    const platform::FileStamp stamp = platform::file_stamp(f);
    if (stamp != seen)
      for (const std::int64_t t : {stamp.modified_ns, stamp.changed_ns})
        if (t > made && t <= now) made = t;
    before.emplace_back(f, stamp);
  }
  songc::CompileResult compiled = songc::compile_file(path_);
  remember(compiled.files, before);
  changed_ = now_here - std::chrono::nanoseconds(now - made);
  if (song_.take(std::move(compiled), path_)) error_.clear();
  else error_ = song_.errors().front();  // fitted to the terminal where it is shown
}

player::LiveNote SourceWatch::step(std::uint64_t heard_ticks) {
  player::LiveNote out;
  heard_ticks_ = heard_ticks;
  if (const auto tick = song_.step(heard_ticks)) out.rewrite_tick = *tick;
  const player::SongSwap& swap = *song_.swap();
  if (swap.swaps() != swaps_seen_) {  // the song compiled last took over
    swaps_seen_ = swap.swaps();
    unheard_.push_back({swap.last_swap_tick(), changed_});
  }
  const auto heard = std::partition(unheard_.begin(), unheard_.end(), [&](const Unheard& u) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(heard_ticks) - u.tick) < 0;
  });
  if (heard != unheard_.end()) {
    for (auto u = heard; u != unheard_.end(); ++u) {
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - u->changed);
      if (!out.log.empty()) out.log += '\n';
      out.log += path_ + ": rebuilt, heard " + std::to_string(ms.count()) + " ms after the save";
    }
    unheard_.erase(heard, unheard_.end());
    out.song = song_.playing_facts();
  }
  // A change waits while an offer is out (the offer is taken or handed back within a refill), but
  // the files are still looked at, so that its moment is known to within a look.
  const std::int64_t now = platform::now_ns();
  const bool change = changed();
  if (!change) unchanged_ns_ = now;
  if (change && !song_.waiting()) {
    rebuild(unchanged_ns_);
    unchanged_ns_ = now;
    if (const auto tick = song_.step(heard_ticks)) out.rewrite_tick = *tick;
  }
  out.status = error_;
  return out;
}

}  // namespace fcplay
