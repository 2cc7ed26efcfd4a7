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
                         fc14_interpolation interpolation, ModuleHandle playing,
                         std::uint32_t rate)
    : path_(std::move(path)),
      stereo_(stereo),
      interpolation_(interpolation),
      rate_(rate),
      swap_(playing.get(), rate),
      playing_(playing.release()) {
  remember(files);
}

SourceWatch::~SourceWatch() {
  fc14_module* held[] = {swap_.take_returned(), offered_, swap_.current(), playing_};
  for (std::size_t i = 0; i < std::size(held); ++i) {
    bool first = held[i] != nullptr;
    for (std::size_t j = 0; j < i; ++j) first = first && held[j] != held[i];
    if (first) fc14_close(held[i]);
  }
}

// Stamps taken before a compile stand for the files it read: a save during the compile is then
// still a change at the next look. A file the compile found new is stamped now.
void SourceWatch::remember(const std::vector<std::string>& files,
                           const std::vector<std::pair<std::string, FileStamp>>& before) {
  files_.clear();
  for (const std::string& f : files) {
    const auto known = std::find_if(before.begin(), before.end(),
                                    [&](const auto& seen) { return seen.first == f; });
    files_.emplace_back(f, known != before.end() ? known->second : file_stamp(f));
  }
}

bool SourceWatch::changed() const {
  for (const auto& [f, seen] : files_)
    if (file_stamp(f) != seen) return true;
  return false;
}

void SourceWatch::rebuild() {
  // The save's moment, from the newest of the files' times.
  const std::int64_t now = now_ns();
  std::vector<std::pair<std::string, FileStamp>> before;
  for (const auto& [f, seen] : files_) before.emplace_back(f, file_stamp(f));
  const songc::CompileResult compiled = songc::compile_file(path_);
  remember(compiled.files, before);
  std::int64_t newest = now;
  bool any = false;
  for (const auto& [f, seen] : files_) {
    if (seen.exists && (!any || seen.modified_ns > newest)) newest = seen.modified_ns;
    any = any || seen.exists;
  }
  saved_ = Clock::now() - std::chrono::nanoseconds(std::max<std::int64_t>(now - newest, 0));
  if (!compiled.errors.empty()) {
    error_ = fit(compiled.errors.front());
    return;
  }
  fc14_module* next = nullptr;
  if (fc14_open_memory(compiled.image.data(), compiled.image.size(), &next) != FC14_OK) {
    error_ = fit(path_ + ": the compiled module was refused");
    return;
  }
  error_.clear();
  fc14_set_stereo(next, stereo_);
  fc14_set_output(next, rate_, interpolation_);
  if (offered_ != nullptr) fc14_close(offered_);
  offered_ = next;
}

bool SourceWatch::offer(std::uint64_t heard_ticks, Step& out) {
  const SplicedOffer made = offer_spliced(swap_, offered_, heard_ticks);
  if (made.rewrite) out.rewrite_tick = made.tick;
  return made.offered;
}

SourceWatch::Step SourceWatch::step(std::uint64_t heard_ticks) {
  Step out;
  if (fc14_module* back = swap_.take_returned()) {
    offer_out_ = false;
    if (back != offered_) {  // else its tick had been rendered already: placed again below
      fc14_close(back);      // the song it replaced
      playing_ = offered_;
      offered_ = nullptr;
    }
  }
  if (offered_ != nullptr && !offer_out_) offer_out_ = offer(heard_ticks, out);
  if (swap_.swaps() != swaps_seen_) {
    swaps_seen_ = swap_.swaps();
    awaiting_heard_ = true;
    heard_tick_ = swap_.last_swap_tick();
  }
  if (awaiting_heard_ && static_cast<std::int32_t>(static_cast<std::uint32_t>(heard_ticks) -
                                                   heard_tick_) >= 0) {
    awaiting_heard_ = false;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - saved_);
    out.rebuilt = path_ + ": rebuilt, heard " + std::to_string(ms.count()) + " ms after the save";
    fc14_info facts{};
    fc14_get_info(playing_, &facts);
    out.entries = facts.sequence_entries;
    out.length_ticks = facts.song_ticks;
  }
  // A change waits while an offer is out: the offer is taken or handed back within a refill.
  if (offered_ == nullptr && changed()) {
    rebuild();
    if (offered_ != nullptr) offer_out_ = offer(heard_ticks, out);
  }
  out.error = error_;
  return out;
}

}  // namespace fcplay
