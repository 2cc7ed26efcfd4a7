// Watch mode's rebuilds (see source_watch.h).
#include "tools/fcplay/source_watch.h"

#include <algorithm>

#include "songc/compiler.h"

namespace fcplay {

namespace {

// The status line is 79 columns: an error longer than that loses the start of its file's path.
constexpr std::size_t status_width = 79;

std::string fit(std::string line) {
  if (line.size() > status_width) line = "..." + line.substr(line.size() - (status_width - 3));
  return line;
}

}  // namespace

SourceWatch::SourceWatch(std::string path, const std::vector<std::string>& files, int stereo,
                         fc14_interpolation interpolation, player::ModuleHandle playing,
                         std::uint32_t rate)
    : path_(std::move(path)), song_(stereo, interpolation, rate) {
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

void SourceWatch::rebuild() {
  // The save's moment, from the newest of the files' times.
  const std::int64_t now = platform::now_ns();
  Stamps before;
  for (const auto& [f, seen] : files_) before.emplace_back(f, platform::file_stamp(f));
  songc::CompileResult compiled = songc::compile_file(path_);
  remember(compiled.files, before);
  std::int64_t newest = now;
  bool any = false;
  for (const auto& [f, seen] : files_) {
    if (seen.exists && (!any || seen.modified_ns > newest)) newest = seen.modified_ns;
    any = any || seen.exists;
  }
  saved_ = Clock::now() - std::chrono::nanoseconds(std::max<std::int64_t>(now - newest, 0));
  if (song_.take(std::move(compiled), path_)) error_.clear();
  else error_ = fit(song_.errors().front());
}

player::LiveNote SourceWatch::step(std::uint64_t heard_ticks) {
  player::LiveNote out;
  if (const auto tick = song_.step(heard_ticks)) out.rewrite_tick = *tick;
  const player::SongSwap& swap = *song_.swap();
  if (swap.swaps() != swaps_seen_) {
    swaps_seen_ = swap.swaps();
    awaiting_heard_ = true;
    heard_tick_ = swap.last_swap_tick();
  }
  if (awaiting_heard_ && static_cast<std::int32_t>(static_cast<std::uint32_t>(heard_ticks) -
                                                   heard_tick_) >= 0) {
    awaiting_heard_ = false;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - saved_);
    out.log = path_ + ": rebuilt, heard " + std::to_string(ms.count()) + " ms after the save";
    out.song = song_.playing_facts();
  }
  // A change waits while an offer is out: the offer is taken or handed back within a refill.
  if (!song_.waiting() && changed()) {
    rebuild();
    if (const auto tick = song_.step(heard_ticks)) out.rewrite_tick = *tick;
  }
  out.status = error_;
  return out;
}

}  // namespace fcplay
