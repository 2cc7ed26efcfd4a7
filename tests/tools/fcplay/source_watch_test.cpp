// Watch mode without a device: the song is rendered through the swap in the output's pieces (a
// half of the ring at a time) while the source's files change on disk. A change is heard from the
// tick after the look that noticed it, exactly as `fcplay --from` renders the new source from
// that entry on; a source with an error keeps the old song sounding as if nothing had happened.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "songc/compiler.h"
#include "tests/tools/fcplay/cli_runner.h"
#include "tools/fcplay/source_watch.h"

namespace fcplay::test {

using player::ModuleHandle;
using player::SongPlace;
using player::SongSwap;
using player::splice_lead_ticks;
namespace {

namespace fs = std::filesystem;

constexpr std::size_t tick_bytes = FC14_TICK_FRAMES * FC14_FRAME_BYTES;
constexpr std::size_t piece_bytes = 10 * tick_bytes;  // one half of the output's ring
constexpr std::uint32_t from_entry = 2;

// The intro's song copied where the test may change it.
std::string copy_song() {
  const fs::path dir = temp("song");
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* f : {"song.fcs", "instruments.fcs", "patterns.fcs"})
    fs::copy_file(fs::path(SOURCE_DIR "/assets/song") / f, dir / f);
  return (dir / "song.fcs").string();
}

// Rewrites `file` with one text replaced, its time moved on so that the change is seen at once.
void edit(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = slurp(file.string());
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  const auto before = fs::last_write_time(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  fs::last_write_time(file, before + std::chrono::seconds(2));
}

ModuleHandle open_compiled(const songc::CompileResult& compiled, std::uint32_t entry) {
  fc14_module* m = nullptr;
  EXPECT_EQ(fc14_open_memory(compiled.image.data(), compiled.image.size(), &m), FC14_OK);
  fc14_start_at(m, entry);
  return ModuleHandle(m);
}

std::string render(audio::SoundSource& source, std::size_t pieces) {
  std::string out(pieces * piece_bytes, '\0');
  for (std::size_t p = 0; p < pieces; ++p)
    source.render({reinterpret_cast<std::uint8_t*>(out.data()) + p * piece_bytes, piece_bytes});
  return out;
}

std::string render(fc14_module* m, std::size_t ticks) {
  std::string out(ticks * tick_bytes, '\0');
  fc14_render(m, out.data(), ticks * FC14_TICK_FRAMES);
  return out;
}

// `ticks` of what `fcplay --wav --from ENTRY` renders of the source at `path`, from tick `skip`
// (at `rate`, smooth when it is not the library's own).
std::string fcplay_from(const std::string& path, std::uint32_t entry, std::size_t skip,
                        std::size_t ticks, std::uint32_t rate = FC14_SAMPLE_RATE) {
  const std::string wav = temp("from.wav");
  const Result r = fcplay("--wav " + wav + " --rate " + std::to_string(rate) + " --from " +
                          std::to_string(entry) + " --seconds " +
                          std::to_string(static_cast<double>(skip + ticks) / 50) + " " + path);
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string bytes = slurp(wav);
  const auto data = bytes.find("data") + 8;
  const std::size_t bytes_a_tick = rate / 50 * FC14_FRAME_BYTES;
  return bytes.substr(data + skip * bytes_a_tick, ticks * bytes_a_tick);
}

TEST(SourceWatch, AChangeIsHeardFromTheSameEntryAsFromRendersIt) {
  const std::string path = copy_song();
  const songc::CompileResult first = songc::compile_file(path);
  ASSERT_TRUE(first.errors.empty());
  SourceWatch watch(path, first.files, 100, FC14_INTERPOLATION_EXACT, open_compiled(first, from_entry));
  SongSwap& swap = watch.swap();

  const std::string before = render(swap, 25);  // 250 ticks: 58 into the next entry
  EXPECT_TRUE(watch.step(0).log.empty());   // nothing changed: no rebuild
  edit(fs::path(path).parent_path() / "patterns.fcs", "A-1:bass . A-1 . A-2",
       "A-1:bass . A-2 . A-2");
  const SongPlace at = swap.place();
  const player::LiveNote step = watch.step(0);
  EXPECT_TRUE(step.status.empty()) << step.status;
  const std::string after = render(swap, 20);  // to the changed row of the next entry

  EXPECT_EQ(swap.swaps(), 1u);
  EXPECT_EQ(swap.last_swap_tick(), at.tick);
  EXPECT_EQ(at.tick, 250u);
  EXPECT_EQ(at.entry, from_entry + 1);  // 192 ticks an entry
  EXPECT_EQ(at.into, 58u);
  // Before the swap, the old song as it plays on its own.
  const ModuleHandle old_song = open_compiled(first, from_entry);
  EXPECT_TRUE(before == render(old_song.get(), 250));
  // From it, the new song from the same entry and tick into it, as fcplay renders it.
  const std::string expected = fcplay_from(path, at.entry, at.into, after.size() / tick_bytes);
  EXPECT_TRUE(after == expected);
  EXPECT_FALSE(after == render(old_song.get(), 200));  // the change is audible
  // Once the swap's tick is heard, the rebuild says so, once, with the new song's facts: one pass
  // from the entry the playing began at.
  const player::LiveNote heard = watch.step(at.tick);
  EXPECT_NE(heard.log.find("song.fcs: rebuilt, heard "), std::string::npos);
  ASSERT_TRUE(heard.song.has_value());
  const ModuleHandle new_song = open_compiled(songc::compile_file(path), from_entry);
  std::uint64_t pass = 0;
  fc14_length_ticks(new_song.get(), 1, &pass);
  EXPECT_EQ(heard.song->pass_ticks, pass);
  EXPECT_EQ(heard.song->entries, watch.facts().entries);
  EXPECT_TRUE(watch.step(at.tick + 1).log.empty());
}

TEST(SourceWatch, AnErrorKeepsTheOldSongUntilMended) {
  const std::string path = copy_song();
  const fs::path patterns = fs::path(path).parent_path() / "patterns.fcs";
  const songc::CompileResult first = songc::compile_file(path);
  SourceWatch watch(path, first.files, 100, FC14_INTERPOLATION_EXACT, open_compiled(first, 0));
  SongSwap& swap = watch.swap();
  const ModuleHandle old_song = open_compiled(first, 0);

  std::string heard = render(swap, 3);
  edit(patterns, "A-1:bass . A-1 . A-2", "A-1:nope . A-1 . A-2");
  for (int look = 0; look < 3; ++look) {  // it stays on show while nothing changes
    const player::LiveNote step = watch.step(0);
    EXPECT_TRUE(step.status.ends_with("/patterns.fcs:13: unknown instrument 'nope'"))
        << step.status;
    heard += render(swap, 2);
  }
  EXPECT_EQ(swap.swaps(), 0u);
  EXPECT_TRUE(heard == render(old_song.get(), 90));  // not a byte of difference

  edit(patterns, "A-1:nope", "A-1:bass");  // mended: the same song as before, swapped in
  EXPECT_TRUE(watch.step(0).status.empty());
  heard = render(swap, 2);
  EXPECT_EQ(swap.swaps(), 1u);
  EXPECT_TRUE(heard == render(old_song.get(), 20));  // the same song, placed where it was
}

// What counts as a change: one that alters neither the size nor the modification time (new bytes
// of the same length with the old time put back, a permission changed) is noticed at the next
// look as a save is, and so is a copy that keeps an old file's time; and each swap heard is timed
// from the change that brought it in: from the older of two saves when the first is heard after
// the second was made, never from a time a copy kept.
TEST(SourceWatch, EveryChangeIsNoticedAndTimedFromWhenItWasMade) {
  using Clock = std::chrono::steady_clock;
  const auto same_size_same_time = [](const fs::path& patterns) {
    const auto before = fs::last_write_time(patterns);
    std::string text = slurp(patterns.string());
    text.replace(text.find("A-1:bass . A-1 . A-2"), 20, "A-1:bass . A-2 . A-2");
    std::ofstream(patterns, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(patterns, before);
  };
  const auto permissions = [](const fs::path& patterns) {
    fs::permissions(patterns, fs::perms::owner_exec, fs::perm_options::add);
  };
  const auto copy_keeping_an_old_time = [](const fs::path& patterns) {
    const fs::path old = patterns.parent_path() / "old.fcs";
    std::string text = slurp(patterns.string());
    text.replace(text.find("A-1:bass . A-1 . A-2"), 20, "A-1:bass . A-2 . A-2");
    std::ofstream(old, std::ios::binary) << text;
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(300));
    ASSERT_EQ(std::system(("cp -p " + old.string() + " " + patterns.string()).c_str()), 0);
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
  };
  const Case cases[] = {{"same size, same time", same_size_same_time},
                        {"permissions", permissions},
                        {"a copy keeping an old time", copy_keeping_an_old_time}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = copy_song();
    const songc::CompileResult first = songc::compile_file(path);
    SourceWatch watch(path, first.files, 100, FC14_INTERPOLATION_EXACT, open_compiled(first, 0));
    SongSwap& swap = watch.swap();
    render(swap, 1);
    const Clock::time_point before = Clock::now();
    EXPECT_TRUE(watch.step(0).log.empty());  // the last look that finds nothing changed
    c.change(fs::path(path).parent_path() / "patterns.fcs");
    EXPECT_TRUE(watch.step(0).status.empty());
    render(swap, 2);
    ASSERT_EQ(swap.swaps(), 1u) << "the change was noticed";
    const std::string line = watch.step(swap.last_swap_tick()).log;
    const std::string heard = "rebuilt, heard ";
    ASSERT_NE(line.find(heard), std::string::npos) << line;
    const auto ms = std::stoll(line.substr(line.find(heard) + heard.size()));
    EXPECT_LE(ms, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before)
                      .count()) << line;
  }

  // Two saves 150 ms apart, the first one's swap heard after the second was made: that line
  // counts from the first.
  const std::string path = copy_song();
  const fs::path patterns = fs::path(path).parent_path() / "patterns.fcs";
  const songc::CompileResult first = songc::compile_file(path);
  SourceWatch watch(path, first.files, 100, FC14_INTERPOLATION_EXACT, open_compiled(first, 0));
  SongSwap& swap = watch.swap();
  render(swap, 1);
  watch.step(0);
  edit(patterns, "A-1:bass . A-1 . A-2", "A-1:bass . A-2 . A-2");
  watch.step(0);
  render(swap, 2);
  ASSERT_EQ(swap.swaps(), 1u);
  const std::uint32_t first_tick = swap.last_swap_tick();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  edit(patterns, "A-1:bass . A-2 . A-2", "A-1:bass . A-1 . A-2");
  EXPECT_TRUE(watch.step(first_tick - 1).log.empty());  // the second compiled, not yet heard
  const std::string line = watch.step(first_tick).log;
  const auto at = line.find("rebuilt, heard ");
  ASSERT_NE(at, std::string::npos) << line;
  EXPECT_GE(std::stoll(line.substr(at + 15)), 150) << line;
}

// A change is offered a little after the tick heard, where the song has been rendered already;
// the swap goes back only to that tick (as the output asks when it renders its ring again), and
// from there the render is the new source's `fcplay --from` from the same place.
TEST(SourceWatch, AChangeBroughtInAheadOfTheRenderedSoundIsTakenWhereOffered) {
  const std::string path = copy_song();
  const songc::CompileResult first = songc::compile_file(path);
  SourceWatch watch(path, first.files, 100, FC14_INTERPOLATION_EXACT,
                    open_compiled(first, from_entry));
  SongSwap& swap = watch.swap();
  render(swap, 25);  // 250 ticks rendered; 235 heard
  edit(fs::path(path).parent_path() / "patterns.fcs", "A-1:bass . A-1 . A-2",
       "A-1:bass . A-2 . A-2");
  const player::LiveNote step = watch.step(235);
  ASSERT_TRUE(step.rewrite_tick.has_value());
  const auto tick = static_cast<std::uint32_t>(*step.rewrite_tick);
  EXPECT_EQ(tick, 235 + splice_lead_ticks);
  SongPlace at{};
  ASSERT_TRUE(swap.place_at(tick, &at));
  EXPECT_EQ(at.entry, from_entry + 1);
  EXPECT_EQ(at.into, tick - 192);

  for (const std::uint64_t other : {std::uint64_t{tick} * FC14_TICK_FRAMES + 1,
                                    std::uint64_t{tick - 1} * FC14_TICK_FRAMES})
    EXPECT_FALSE(swap.rewind(other)) << other;
  ASSERT_TRUE(swap.rewind(std::uint64_t{tick} * FC14_TICK_FRAMES));
  const std::string after = render(swap, 20);
  EXPECT_EQ(swap.swaps(), 1u);
  EXPECT_EQ(swap.last_swap_tick(), tick);
  EXPECT_TRUE(after == fcplay_from(path, at.entry, at.into, after.size() / tick_bytes));
  EXPECT_EQ(swap.place().tick, tick + 200);
}

// At a listening rate that gives every tick whole frames, the swap hands over in its ticks, and
// the new song is what `fcplay --rate` renders of it from the same place.
TEST(SourceWatch, AtAListeningRateAChangeIsHeardAsFcplayRendersIt) {
  constexpr std::uint32_t rate = 48'000;
  constexpr std::size_t tick_bytes_48k = 960 * FC14_FRAME_BYTES;
  const std::string path = copy_song();
  const songc::CompileResult first = songc::compile_file(path);
  ModuleHandle playing = open_compiled(first, from_entry);
  ASSERT_EQ(fc14_set_output(playing.get(), rate, FC14_INTERPOLATION_SMOOTH), FC14_OK);
  SourceWatch watch(path, first.files, 100, FC14_INTERPOLATION_SMOOTH, std::move(playing), rate);
  SongSwap& swap = watch.swap();
  std::string before(250 * tick_bytes_48k, '\0');
  swap.render({reinterpret_cast<std::uint8_t*>(before.data()), before.size()});
  EXPECT_TRUE(before == fcplay_from(path, from_entry, 0, 250, rate));

  edit(fs::path(path).parent_path() / "patterns.fcs", "A-1:bass . A-1 . A-2",
       "A-1:bass . A-2 . A-2");
  const player::LiveNote step = watch.step(235);
  ASSERT_TRUE(step.rewrite_tick.has_value());
  SongPlace at{};
  ASSERT_TRUE(swap.place_at(*step.rewrite_tick, &at));
  ASSERT_TRUE(swap.rewind(std::uint64_t{*step.rewrite_tick} * 960));
  std::string after(100 * tick_bytes_48k, '\0');
  swap.render({reinterpret_cast<std::uint8_t*>(after.data()), after.size()});
  EXPECT_EQ(swap.swaps(), 1u);
  EXPECT_TRUE(after == fcplay_from(path, at.entry, at.into, 100, rate));
}

}  // namespace
}  // namespace fcplay::test
