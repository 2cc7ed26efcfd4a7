// Swaps song sources into a playing song through watch mode's hand-over (player::WatchedSong over
// the song swap), the rendering and the watching side taken in turns on one thread. The input is
// sources split at form feeds: the first that compiles starts the song, each later one is a save
// (a lone source is saved again unchanged). A schedule drawn from the input's hash picks the
// output, how much is rendered between looks (in requests that cut ticks), how far the listener
// lags behind, and when each save comes; the output's ring is rendered again from the tick a
// splice asks for, as the real output does. Every song compiled without errors must be heard
// within a few looks, each stretch of the output must be, byte for byte, a fresh handle of the
// song heard there placed where the swap placed it, the song heard must stay readable (the
// pattern view reads it) until its last tick is heard, and every handle is closed once in the
// end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fc14/fc14.h"
#include "player/song_swap.h"
#include "player/watched_song.h"
#include "songc/compiler.h"

namespace {

constexpr std::size_t most_saves = 6;
constexpr int looks_to_be_heard = 40;

void fail(const char* what) {
  std::fprintf(stderr, "the hand-over %s\n", what);
  std::abort();
}

// A small generator for the schedule, seeded from the input (FNV-1a).
class Schedule {
 public:
  Schedule(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 0x100000001b3ull;
  }
  std::uint32_t below(std::uint32_t n) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>((state_ >> 33) % n);
  }

 private:
  std::uint64_t state_ = 0xcbf29ce484222325ull;
};

// A stretch of the output that one song renders, from its first tick.
struct Stretch {
  std::uint32_t tick;
  std::vector<std::uint8_t> image;
  player::SongPlace place;  // where it was placed (entry and ticks into it)
};

struct Output {
  std::uint32_t rate;
  fc14_interpolation interpolation;
};

// A save's compile; an include finds no file (the song compiler's own target fuzzes those).
songc::CompileResult compile(const std::string& text) {
  return songc::compile_source(text, "fuzz.fcs",
                               [](const std::string&, std::string& why) {
                                 why = "no such file";
                                 return std::optional<std::string>();
                               });
}

class Run {
 public:
  Run(Output o, Schedule& schedule)
      : o_(o), schedule_(schedule), song_(100, o.interpolation, o.rate),
        tick_bytes_(o.rate / FC14_TICKS_PER_SECOND * FC14_FRAME_BYTES) {}

  // A save of `text`: the compile taken; its image kept for the handle that will play it.
  void save(const std::string& text) {
    if (!song_.take(compile(text), "fuzz.fcs")) return;
    images_[song_.newest()] = song_.image();
  }

  void start() {
    player::ModuleHandle first = song_.next_song();
    if (!first) return;
    fc14_module* handle = first.get();
    fc14_start_at(handle, 0);
    stretches_.push_back({0, images_.at(handle), {}});
    swap_ = &song_.play(std::move(first));
    swaps_ = swap_->swaps();
  }
  bool playing() const { return swap_ != nullptr; }

  // Renders a little (in requests that end anywhere in a tick) and looks once, as the watching
  // side does between polls.
  void render_and_look() {
    for (std::uint32_t requests = schedule_.below(4); requests > 0; --requests) {
      const std::size_t bytes = (schedule_.below(3 * tick_bytes_) + 1) / FC14_FRAME_BYTES *
                                FC14_FRAME_BYTES;
      const std::size_t from = out_.size();
      out_.resize(from + bytes);
      swap_->render(std::span(out_).subspan(from));
      note_swap();
    }
    const std::uint64_t rendered = out_.size() / tick_bytes_;
    heard_ = std::max(heard_, rendered - std::min<std::uint64_t>(rendered, schedule_.below(20)));
    if (const std::optional<std::uint32_t> again = song_.step(heard_)) {
      const std::uint64_t frame = std::uint64_t{*again} * (tick_bytes_ / FC14_FRAME_BYTES);
      if (swap_->rewind(frame)) {  // the ring rendered again from there
        out_.resize(frame * FC14_FRAME_BYTES);
        while (!stretches_.empty() && stretches_.back().tick >= *again) stretches_.pop_back();
        if (stretches_.empty()) fail("went back before the first song");
      }
    }
    // The pattern view reads the song heard while it plays.
    fc14_pattern pattern{};
    fc14_status status{};
    const fc14_module* heard = song_.heard(heard_);
    if (heard == nullptr || fc14_get_status(heard, &status) != FC14_OK ||
        fc14_get_pattern(heard, status.entry, 0, &pattern) != FC14_OK)
      fail("lost the song heard");
  }

  // Looks until the newest good compile plays.
  void wait_until_heard() {
    for (int look = 0; song_.waiting(); ++look) {
      if (look == looks_to_be_heard) fail("never plays a good compile");
      render_and_look();
    }
  }

  // Each stretch against a fresh handle of its song placed where the swap placed it.
  void check() {
    const std::uint64_t tick_frames = tick_bytes_ / FC14_FRAME_BYTES;
    std::vector<std::uint8_t> expected;
    for (std::size_t i = 0; i < stretches_.size(); ++i) {
      const Stretch& s = stretches_[i];
      const std::uint64_t begin = s.tick * tick_frames;
      const std::uint64_t end = i + 1 < stretches_.size()
                                    ? stretches_[i + 1].tick * tick_frames
                                    : out_.size() / FC14_FRAME_BYTES;
      if (end < begin) fail("played stretches out of order");
      fc14_module* m = nullptr;
      if (fc14_open_memory(s.image.data(), s.image.size(), &m) != FC14_OK)
        fail("played a song the library refuses");
      fc14_info info{};
      fc14_get_info(m, &info);
      const bool inside = s.place.entry < info.sequence_entries;
      expected.assign((end - begin) * FC14_FRAME_BYTES, 0);
      fc14_set_output(m, o_.rate, o_.interpolation);
      fc14_start_at(m, inside ? s.place.entry : 0);
      fc14_seek(m, inside ? s.place.into * tick_frames : 0);
      fc14_render(m, expected.data(), end - begin);
      fc14_close(m);
      if (!expected.empty() &&
          std::memcmp(expected.data(), out_.data() + begin * FC14_FRAME_BYTES, expected.size()))
        fail("played other sound than the song placed where it took over");
    }
  }

 private:
  void note_swap() {
    if (swap_->swaps() == swaps_) return;
    if (swap_->swaps() != swaps_ + 1) fail("swapped twice in one request");
    swaps_ = swap_->swaps();
    const std::uint32_t tick = swap_->last_swap_tick();
    player::SongPlace place{};
    if (!swap_->place_at(tick, &place) && tick != 0) fail("kept no place for its swap");
    const auto image = images_.find(swap_->current());
    if (image == images_.end()) fail("plays a handle it was never given");
    stretches_.push_back({tick, image->second, place});
  }

  const Output o_;
  Schedule& schedule_;
  player::WatchedSong song_;
  const std::uint32_t tick_bytes_;
  player::SongSwap* swap_ = nullptr;
  std::uint32_t swaps_ = 0;
  std::uint64_t heard_ = 0;
  std::vector<std::uint8_t> out_;
  std::vector<Stretch> stretches_;
  std::map<const fc14_module*, std::vector<std::uint8_t>> images_;  // by handle, latest open
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> sources;
  const char* text = reinterpret_cast<const char*>(data);
  for (std::size_t from = 0; sources.size() <= most_saves;) {
    const std::size_t to = std::find(text + from, text + size, '\f') - text;
    sources.emplace_back(text + from, to - from);
    if (to == size) break;
    from = to + 1;
  }
  if (sources.size() == 1) sources.push_back(sources[0]);  // saved again unchanged

  Schedule schedule(data, size);
  constexpr Output outputs[] = {{44'100, FC14_INTERPOLATION_EXACT},
                                {48'000, FC14_INTERPOLATION_LINEAR},
                                {96'000, FC14_INTERPOLATION_SMOOTH}};
  Run run(outputs[schedule.below(std::size(outputs))], schedule);
  std::size_t next = 0;
  while (next < sources.size() && !run.playing()) {
    run.save(sources[next++]);
    run.start();
  }
  for (; next < sources.size(); ++next) {
    for (std::uint32_t looks = schedule.below(6); looks > 0 && run.playing(); --looks)
      run.render_and_look();
    run.save(sources[next]);
  }
  if (!run.playing()) return 0;
  run.wait_until_heard();
  for (int looks = 0; looks < 3; ++looks) run.render_and_look();
  run.check();
  return 0;
}
