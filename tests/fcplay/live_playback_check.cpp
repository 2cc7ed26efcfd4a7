// Live playback through SDL's disk driver, which writes exactly what the device was given: after
// the 400 ms of silent lead-in comes the render, byte for byte, then silence once the requested
// time is over; at 44,100 Hz and on a device opened at a listening rate. Runs in real time, so it
// is kept out of the instrumented build's test run.
#include <gtest/gtest.h>

#include "tests/fcplay/cli_runner.h"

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

}  // namespace
}  // namespace fcplay::test
