// The player front end over a scripted sound device: the states it passes through, the silent
// lead-in, playback without a device, modules and files that start nothing, and the offline
// render matching what the live output plays after its lead-in.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "audio/mixer.h"
#include "replayer/player.h"
#include "tests/audio/fake_sound_backend.h"
#include "tests/replayer/fixtures.h"

namespace replayer::test {
namespace {

using audio::testing::FakeSoundBackend;

// A short tune: voice 0 plays a square wave, one note per row.
std::vector<std::uint8_t> tune() {
  ModuleSpec spec = basic_module();
  // Voices 1 to 3 all take pattern 1, which is empty, so what is heard comes from voice 0. At
  // speed 3 the four notes fall on ticks 1, 4, 7 and 10.
  spec.sequences = {sequence_entry({0, 1, 1, 1}, 3)};
  spec.patterns = {pattern_rows({row(24), row(27), row(31), row(36)}), Block64{}};
  return write_module(spec);
}

// Also true for zero bytes, which is why the ring's size is checked before its silence.
bool all_zero(const void* data, std::size_t bytes) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < bytes; ++i)
    if (p[i] != 0) return false;
  return true;
}

// The player and its device must both be alive when the output stops, so TearDown stops the player
// before the members are destroyed. `p` refers into `owner` and has to be declared after it.
class Front : public ::testing::Test {
 protected:
  void TearDown() override { player_stop(p); }
  FakeSoundBackend fake;
  std::unique_ptr<Player> owner = std::make_unique<Player>();
  Player& p = *owner;
};

TEST_F(Front, MusicStartPlaysAfterASilentLeadIn) {
  const auto image = tune();
  EXPECT_EQ(music_start(p, fake, nullptr, image), 0);
  EXPECT_EQ(p.replayer.initialised, 1u);
  EXPECT_EQ(p.replayer.playing, 1u);
  EXPECT_EQ(p.mixer.initialised, 1u);
  // The loaded song waits at position 1, one past its single entry 0, and the first row step wraps
  // it to 0. A lead-in that had moved the song would show 0 here and swallow the opening notes.
  EXPECT_EQ(p.replayer.song_pos, 1u) << "the prefill's twenty ticks did nothing";
  EXPECT_EQ(fake.ring.size(), audio::ring_bytes);
  EXPECT_TRUE(all_zero(fake.ring.data(), fake.ring.size())) << "400 ms of silence";

  // The device enters half 1; the refill thread renders half 0 with the song's first ticks.
  fake.set_position_bytes(audio::half_bytes);
  // The position is set before the pulse because the refill goes into the half that the device is
  // not playing.
  ASSERT_TRUE(fake.pulse());
  EXPECT_EQ(p.replayer.song_pos, 0u);
  EXPECT_FALSE(all_zero(fake.ring.data(), audio::half_bytes));

  // A second player renders the same module with no lead-in, so its first half must equal, byte
  // for byte, the half just refilled above.
  auto offline = std::make_unique<Player>();
  ASSERT_EQ(player_start_offline(*offline, image), LoadError::none);
  audio::render_half(offline->mixer, nullptr);
  EXPECT_EQ(std::memcmp(offline->mixer.half_buffer, fake.ring.data(), audio::half_bytes), 0)
      << "the offline render is what the live output plays after its lead-in";
}

TEST_F(Front, WithoutASoundDeviceThePlayerPlaysSilently) {
  fake.fail = FakeSoundBackend::Fail::device;
  EXPECT_EQ(music_start(p, fake, nullptr, tune()), 0);
  EXPECT_EQ(p.replayer.initialised, 1u);
  EXPECT_EQ(p.replayer.playing, 1u);
  EXPECT_EQ(p.mixer.initialised, 0u);
  // The countdown still has its loaded value of 1; a first tick would have reloaded it with the
  // tune's speed, 3.
  EXPECT_EQ(p.replayer.tick_countdown, 1) << "replay_tick is never called";
  EXPECT_EQ(fake.count("play_looping"), 0);
}

TEST_F(Front, PlayBeforeOpenAndAfterStopChangesNothing) {
  player_play(p);
  EXPECT_EQ(p.replayer.playing, 0u);
  EXPECT_TRUE(fake.log().empty());

  player_open(p, fake, nullptr);
  EXPECT_EQ(p.replayer.initialised, 1u);
  EXPECT_EQ(p.replayer.playing, 0u);
  EXPECT_EQ(player_load(p.replayer, tune()), LoadError::none);
  player_play(p);
  EXPECT_EQ(p.replayer.playing, 1u);

  player_stop(p);
  EXPECT_EQ(fake.count("stop"), 1);
  EXPECT_TRUE(fake.thread_ended());
  // The check runs over the raw bytes of the whole state, so a member added later is covered
  // without changing this test.
  EXPECT_TRUE(all_zero(&p.replayer, sizeof p.replayer)) << "every member is zero";
  player_play(p);
  EXPECT_EQ(p.replayer.playing, 0u);
  // The single count belongs to the earlier run: playing after a stop must not start the device
  // again. TearDown then stops this player a second time.
  EXPECT_EQ(fake.count("play_looping"), 1);
}

TEST_F(Front, InputsThatCannotBePlayedStartNothing) {
  auto image = tune();
  // The sequence table starts at byte 180, so a cut at 100 keeps the "FC14" mark but loses all
  // song data. music_start returns 0 here just as it does on success, so the result alone tells
  // nothing; the state and the device's log do.
  image.resize(100);
  EXPECT_EQ(music_start(p, fake, nullptr, image), 0);
  EXPECT_EQ(music_start(p, fake, nullptr, std::span<const std::uint8_t>{}), 0);
  EXPECT_EQ(music_start(p, fake, nullptr, "no/such/module.fc14"), 0);
  EXPECT_EQ(music_start(p, fake, nullptr, static_cast<const char*>(nullptr)), 0);
  const std::string empty = ::testing::TempDir() + "empty_module.fc14";
  std::ofstream(empty).close();
  EXPECT_EQ(music_start(p, fake, nullptr, empty.c_str()), 0);
  std::remove(empty.c_str());
  EXPECT_EQ(p.replayer.initialised, 0u);
  EXPECT_TRUE(fake.log().empty()) << "the output was never opened";
}

TEST_F(Front, MusicStartReadsAModuleFile) {
  const auto image = tune();
  const std::string path = ::testing::TempDir() + "tune.fc14";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before music_start reads it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  EXPECT_EQ(music_start(p, fake, nullptr, path.c_str()), 0);
  std::remove(path.c_str());
  EXPECT_EQ(p.replayer.playing, 1u);
  EXPECT_EQ(p.replayer.seq_count, 1u);
  // A row is two bytes, note then info, so byte 2 of the patterns is the second row's note.
  EXPECT_EQ(p.replayer.patterns[2], 27);
}

TEST(Offline, RejectedModulePlaysNothing) {
  auto p = std::make_unique<Player>();
  EXPECT_EQ(player_start_offline(*p, std::span<const std::uint8_t>{}), LoadError::not_fc14);
  EXPECT_EQ(p->replayer.playing, 0u);
  EXPECT_EQ(p->mixer.initialised, 0u);
}

}  // namespace
}  // namespace replayer::test
