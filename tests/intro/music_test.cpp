// The intro's player front end over the null device on demand: what music_start reports, the
// states it passes through, the silent lead-in, the song heard exactly as the offline render gives
// it, playback without a device or with one that cannot start, inputs that start nothing, starts
// refused while playing, a stop whose refill thread does not end, and the intro's own start.
#include "intro/music.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "tests/audio/test_sound_device.h"
#include "tests/replayer/fixtures.h"

namespace intro {
namespace {

using audio::testing::TestSoundDevice;
using audio::testing::TestSoundHost;
using namespace replayer::test;

// A short tune: voice 0 plays a square wave, one note per row.
std::vector<std::uint8_t> tune() {
  replayer::ModuleSpec spec = basic_module();
  spec.sequences = {replayer::sequence_entry({0, 1, 1, 1}, 3)};
  spec.patterns = {replayer::pattern_rows({row(24), row(27), row(31), row(36)}), replayer::Block64{}};
  return replayer::write_module(spec);
}

bool all_zero(const void* data, std::size_t bytes) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < bytes; ++i)
    if (p[i] != 0) return false;
  return true;
}

class Music : public ::testing::Test {
 protected:
  void TearDown() override {
    device->release_writes();
    player_stop(p);
  }
  std::unique_ptr<TestSoundHost> host = std::make_unique<TestSoundHost>();
  TestSoundDevice* device = &host->device;
  std::unique_ptr<Player> owner = std::make_unique<Player>();
  Player& p = *owner;
};

TEST_F(Music, MusicStartPlaysTheSongAfterASilentLeadIn) {
  const auto image = tune();
  EXPECT_EQ(music_start(p, *host, image), MusicStart::playing);
  EXPECT_EQ(device->opened_for(), host->foreground) << "bound to the window in the foreground";
  EXPECT_EQ(p.song.replayer.initialised, 1u);
  EXPECT_EQ(p.song.replayer.playing.load(), 1u);
  EXPECT_EQ(p.song.mixer.initialised, 1u);
  EXPECT_EQ(p.song.replayer.song_pos, 1u) << "the lead-in made no tick";
  const std::vector<std::uint8_t> lead_in = device->ring();
  EXPECT_TRUE(all_zero(lead_in.data(), lead_in.size())) << "400 ms of silence";

  // The device enters half 1; the refill thread renders half 0 with the song's first ticks.
  ASSERT_TRUE(device->play_to(audio::half_bytes));
  EXPECT_EQ(p.song.replayer.song_pos, 0u);
  auto offline = std::make_unique<replayer::Song>();
  ASSERT_EQ(replayer::song_start(*offline, image), replayer::LoadError::none);
  std::vector<std::uint8_t> first_half(audio::half_bytes);
  offline->render(first_half);
  const std::vector<std::uint8_t> ring = device->ring();
  EXPECT_TRUE(std::equal(first_half.begin(), first_half.end(), ring.begin()))
      << "the offline render is what the live output plays after its lead-in";
}

TEST_F(Music, WithoutADeviceOrWithOneThatCannotStartThePlayerPlaysSilently) {
  for (const bool opens : {false, true}) {
    SCOPED_TRACE(opens ? "cannot start" : "cannot open");
    auto h = std::make_unique<TestSoundHost>();
    TestSoundDevice* d = &h->device;
    (opens ? d->fail_start : d->fail_open) = true;
    auto q = std::make_unique<Player>();
    EXPECT_EQ(music_start(*q, *h, tune()), MusicStart::silent);
    EXPECT_EQ(q->song.replayer.initialised, 1u);
    EXPECT_EQ(q->song.replayer.playing.load(), 1u);
    EXPECT_EQ(q->song.mixer.initialised, 0u);
    EXPECT_EQ(q->song.replayer.tick_countdown, 1) << "replay_tick is never called";
    EXPECT_EQ(q->output.device, nullptr);
    EXPECT_EQ(d->closes(), opens ? 1 : 0);
    EXPECT_TRUE(player_stop(*q));
  }
}

TEST_F(Music, PlayBeforeOpenAndAfterStopChangesNothing) {
  player_play(p);
  EXPECT_EQ(p.song.replayer.playing.load(), 0u);
  EXPECT_EQ(device->opens(), 0);

  ASSERT_TRUE(player_open(p, *host, host->foreground));
  EXPECT_EQ(p.song.replayer.initialised, 1u);
  EXPECT_EQ(p.song.replayer.playing.load(), 0u);
  EXPECT_EQ(replayer::player_load(p.song.replayer, tune()), replayer::LoadError::none);
  player_play(p);
  EXPECT_EQ(p.song.replayer.playing.load(), 1u);

  EXPECT_TRUE(player_stop(p));
  EXPECT_EQ(device->closes(), 1);
  EXPECT_TRUE(all_zero(&p.song.replayer, sizeof p.song.replayer)) << "every member is zero";
  const std::uint64_t written = device->bytes_written();
  player_play(p);
  EXPECT_EQ(p.song.replayer.playing.load(), 0u);
  EXPECT_EQ(device->bytes_written(), written) << "stopped: no prefill";
}

TEST_F(Music, InputsThatCannotBePlayedStartNothing) {
  auto image = tune();
  image.resize(100);
  EXPECT_EQ(music_start(p, *host, image), MusicStart::no_module);
  EXPECT_EQ(music_start(p, *host, std::span<const std::uint8_t>{}), MusicStart::no_module);
  EXPECT_EQ(music_start(p, *host, "no/such/module.fc14"), MusicStart::no_module);
  EXPECT_EQ(music_start(p, *host, static_cast<const char*>(nullptr)), MusicStart::no_module);
  const std::string empty = ::testing::TempDir() + "empty_module.fc14";
  std::ofstream(empty).close();
  EXPECT_EQ(music_start(p, *host, empty.c_str()), MusicStart::no_module);
  std::remove(empty.c_str());
  EXPECT_EQ(p.song.replayer.initialised, 0u);
  EXPECT_EQ(device->opens(), 0) << "the output was never opened";

  auto offline = std::make_unique<replayer::Song>();
  EXPECT_EQ(replayer::song_start(*offline, image), replayer::LoadError::header_truncated);
  EXPECT_EQ(offline->replayer.playing.load(), 0u);
  EXPECT_EQ(offline->mixer.initialised, 0u);
}

TEST_F(Music, MusicStartReadsAModuleFile) {
  const auto image = tune();
  const std::string path = ::testing::TempDir() + "tune.fc14";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  EXPECT_EQ(music_start(p, *host, path.c_str()), MusicStart::playing);
  std::remove(path.c_str());
  EXPECT_EQ(p.song.replayer.playing.load(), 1u);
  EXPECT_EQ(p.song.replayer.seq_count, 1u);
  EXPECT_EQ(p.song.replayer.patterns[2], 27);
}

// No second render on this thread beside the refill thread's, no rewind, no reset under it.
TEST_F(Music, ASecondStartWhilePlayingIsRefused) {
  ASSERT_EQ(music_start(p, *host, tune()), MusicStart::playing);
  ASSERT_TRUE(device->play_to(audio::half_bytes));
  const std::uint32_t song_pos = p.song.replayer.song_pos;
  const std::uint8_t countdown = p.song.replayer.tick_countdown;
  const std::uint64_t written = device->bytes_written();

  EXPECT_EQ(music_start(p, *host, tune()), MusicStart::busy);
  EXPECT_FALSE(player_open(p, *host, host->foreground));
  player_play(p);
  EXPECT_EQ(p.song.replayer.song_pos, song_pos);
  EXPECT_EQ(p.song.replayer.tick_countdown, countdown);
  EXPECT_EQ(device->bytes_written(), written);
  EXPECT_EQ(device->opens(), 1);
  EXPECT_EQ(device->play_position(), audio::half_bytes) << "not rewound";
}

// The refill thread is held inside its write past the stop's wait: the replayer is not cleared
// under it, and a later start is refused until the thread has ended.
TEST_F(Music, AStopWhoseRefillThreadDoesNotEndLeavesItsStateAlone) {
  ASSERT_EQ(music_start(p, *host, tune()), MusicStart::playing);
  device->hold_writes();
  device->advance(audio::half_bytes);
  ASSERT_TRUE(device->wait_for_held_writer());
  EXPECT_FALSE(player_stop(p));
  EXPECT_EQ(p.song.replayer.initialised, 1u);
  EXPECT_EQ(p.song.replayer.seq_count, 1u);
  EXPECT_EQ(music_start(p, *host, tune()), MusicStart::busy);
  EXPECT_EQ(device->opens(), 1) << "refused: the ring stays with the thread";
  EXPECT_EQ(device->closes(), 0);

  device->release_writes();
  bool stopped = false;
  for (int i = 0; i < 200 && !stopped; ++i) {
    stopped = player_stop(p);
    if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(stopped);
  EXPECT_TRUE(all_zero(&p.song.replayer, sizeof p.song.replayer));
  EXPECT_EQ(music_start(p, *host, tune()), MusicStart::playing);
  EXPECT_EQ(device->opens(), 2);
  EXPECT_EQ(p.song.replayer.playing.load(), 1u);
}

// The intro's own start plays the embedded song: the module is accepted, so the device is asked
// for, and without one nothing runs.
TEST(IntroMusic, TheEmbeddedSongAsksForTheHostsDevice) {
  TestSoundHost host;
  host.device.fail_open = true;
  start_music(host);
  EXPECT_EQ(host.device.opens(), 1);
  EXPECT_EQ(host.device.opened_for(), host.foreground);
  EXPECT_EQ(music_late_refills(), 0u);
}

}  // namespace
}  // namespace intro
