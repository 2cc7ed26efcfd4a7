// Live playback through SDL's disk driver, which writes exactly what the device was given: after
// the 400 ms of silent lead-in comes the render, byte for byte, then silence once the requested
// time is over; at 44,100 Hz and on a device opened at a listening rate. Watch mode, played the
// same way while a source file is saved, goes on with the new song from the same entry and tick.
// Runs in real time, so it is kept out of the instrumented build's test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/tools/fcplay/cli_runner.h"

namespace fcplay::test {
namespace {

// Plays `options` live and checks the device's bytes against the render with `render_options`,
// after a lead-in of `lead_in` bytes.
void expect_live_equals_render(const std::string& options, const std::string& render_options,
                               std::size_t lead_in = 70'560) {
  const std::string module = write_module_file("plain.fc14", plain_song());
  const std::string raw = temp("live.raw");
  std::remove(raw.c_str());
  const Result live = fcplay(options + " " + module,
                             "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw);
  ASSERT_EQ(live.code, 0) << live.err;
  // SDL's disk driver announces itself on standard error; nothing else may be there.
  EXPECT_EQ(live.err.find("fcplay:"), std::string::npos) << live.err;
  EXPECT_EQ(live.err.find("entry"), std::string::npos) << "no status line off a terminal";
  const std::string played = slurp(raw);
  const std::string render = fcplay("--wav - " + render_options + " " + module).out.substr(44);
  ASSERT_GT(played.size(), lead_in + render.size());
  EXPECT_EQ(played.find_first_not_of('\0'), played.find_first_not_of('\0', lead_in));
  // The driver may add silence of its own before the device starts: up to one buffer. The render
  // is found by its first sound.
  std::size_t first_sound = render.find_first_not_of('\0');
  ASSERT_NE(first_sound, std::string::npos);
  first_sound -= first_sound % 4;
  std::size_t start = played.find_first_not_of('\0', lead_in);
  start -= start % 4;
  ASSERT_GE(start, lead_in + first_sound);
  start -= first_sound;
  EXPECT_LE(start - lead_in, 8'192u);
  EXPECT_EQ(played.compare(start, render.size(), render), 0);
  EXPECT_EQ(played.find_first_not_of('\0', start + render.size()), std::string::npos)
      << "silence once the requested time is over";
}

TEST(FcplayLive, SecondsOfPlaybackAreTheRenderAfterTheLeadIn) {
  expect_live_equals_render("--seconds 1", "--seconds 1");
}

TEST(FcplayLive, AtAnotherRateTheLeadInAndTheRenderAreThatRates) {
  expect_live_equals_render("--seconds 1 --rate 48000", "--seconds 1 --rate 48000", 76'800);
}

TEST(FcplayLive, OnePassFromAnEntryEndsByItselfAndNarrowsLikeTheRender) {
  expect_live_equals_render("--loops 1 --from 2 --stereo 50", "--from 2 --stereo 50");
}

// The intro's song is played from entry 2 under --watch; 1.5 s in, a row of the bass pattern that
// entries 2 to 5 play is changed and saved. What the device got: the old song up to some tick S,
// then from S on the new source as `fcplay --from E` renders it from the tick S reached into its
// entry E (every entry of the song is 192 ticks).
TEST(FcplayLive, WatchModeGoesOnWithTheSavedSongFromTheSameEntry) {
  namespace fs = std::filesystem;
  const fs::path dir = temp("song");
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* f : {"song.fcs", "instruments.fcs", "patterns.fcs"})
    fs::copy_file(fs::path(SOURCE_DIR "/assets/song") / f, dir / f);
  const std::string song = (dir / "song.fcs").string(), patterns = (dir / "patterns.fcs").string();
  const std::string old_render = fcplay("--wav - --from 2 --seconds 6 " + song).out.substr(44);

  const std::string raw = temp("watch.raw"), err = temp("watch.err");
  std::remove(raw.c_str());
  const std::string script =
      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw + " " FCPLAY_EXE " --watch --from 2 --seconds 6 " +
      song + " </dev/null 2>" + err + " & sleep 1.5; sed -i 's/A-1:bass . A-1 . A-2/A-1:bass . A-2 . A-2/' " +
      patterns + "; wait $!";
  ASSERT_EQ(std::system(script.c_str()), 0);
  EXPECT_NE(slurp(err).find("song.fcs: rebuilt, heard "), std::string::npos) << slurp(err);

  constexpr std::size_t tick = 3528, entry_ticks = 192, lead_in = 70'560;
  const std::string played = slurp(raw);
  const std::size_t start = played.find(old_render.substr(0, 2 * tick), lead_in);
  ASSERT_NE(start, std::string::npos);
  EXPECT_LE(start - lead_in, 8'192u);
  const std::string heard = played.substr(start, old_render.size());
  ASSERT_EQ(heard.size(), old_render.size());
  std::size_t differs = 0;  // first tick that differs from the old song
  while (differs * tick < heard.size() &&
         heard.compare(differs * tick, tick, old_render, differs * tick, tick) == 0)
    ++differs;
  ASSERT_LT(differs * tick, heard.size()) << "the change was never heard";
  std::map<std::size_t, std::string> from_entry;  // the new song's --from render, by entry
  bool found = false;
  for (std::size_t s = differs + 1; s-- > 0 && s + entry_ticks > differs && !found;) {
    const std::size_t entry = 2 + s / entry_ticks, into = s % entry_ticks;
    if (!from_entry.contains(entry))
      from_entry[entry] = fcplay("--wav - --seconds 10 --from " + std::to_string(entry) + " " + song)
                              .out.substr(44);
    const std::size_t rest = heard.size() - s * tick;
    found = from_entry[entry].compare(into * tick, rest, heard, s * tick, rest) == 0;
  }
  EXPECT_TRUE(found) << "no tick from which the rest is the new song's --from render";
}

}  // namespace
}  // namespace fcplay::test
