// The stream output on the real sound layer, through SDL's disk and dummy audio drivers: the
// bytes the device takes are exactly the bytes the mixer renders, in order and without late
// refills; no allocation after open; a missing device means a failed open and nothing running.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <thread>
#include <vector>

#include "audio/mixer.h"
#include "audio/output.h"
#include "platform/sound_backend.h"
#include "tests/platform/channel_fixture.h"

// Counts every allocation through operator new in this test program. (GCC cannot tell that
// the replaced pair matches once both are inlined.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> allocations{0};
void* operator new(std::size_t bytes) {
  ++allocations;
  if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace audio {
namespace {

using namespace std::chrono_literals;

struct Player {
  testing::ChannelFixture song;
  OutputState out;
  static void render(void* self) {
    Player& p = *static_cast<Player*>(self);
    render_half(p.song.mixer, &p.out);
  }
};

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundOutput, DiskDriverRecordsExactlyWhatTheMixerRendered) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("sound_output_test_" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  platform::DeviceSoundBackend backend;
  auto player = std::make_unique<Player>();
  ASSERT_EQ(output_open(player->out, backend, Player::render, player.get(), nullptr), 0);
  output_start(player->out);
  std::this_thread::sleep_for(1'300ms);
  output_stop(player->out);
  const std::uint64_t played = backend.ring().played();
  EXPECT_EQ(late_refills(player->out), 0u);
  EXPECT_EQ(player->out.device, nullptr);

  // The same setup rendered straight through, half after half.
  auto reference_song = std::make_unique<testing::ChannelFixture>();
  std::vector<std::uint8_t> reference;
  while (reference.size() < played + half_bytes) {
    render_half(reference_song->mixer, nullptr);
    reference.insert(reference.end(), std::begin(reference_song->mixer.half_buffer),
                     std::end(reference_song->mixer.half_buffer));
  }

  const std::vector<std::uint8_t> recorded = read_file(file);
  std::filesystem::remove(file);
  ASSERT_GE(played, 3u * half_bytes) << "the device should have reached a refilled half";
  const auto start = std::search(recorded.begin(), recorded.end(), reference.begin(),
                                 reference.begin() + 8'192);
  ASSERT_NE(start, recorded.end()) << "the first rendered bytes are not in the recording";
  const auto offset = static_cast<std::uint64_t>(start - recorded.begin());
  EXPECT_TRUE(std::all_of(recorded.begin(), start, [](std::uint8_t b) { return b == 0; }));
  ASSERT_GE(recorded.size(), offset + played);
  EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + static_cast<long>(played), start))
      << "played " << played << " bytes from offset " << offset;
}

TEST(SoundOutput, NothingIsAllocatedAfterOpen) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::DeviceSoundBackend backend;
  auto player = std::make_unique<Player>();
  ASSERT_EQ(output_open(player->out, backend, Player::render, player.get(), nullptr), 0);
  const long before = allocations.load();
  output_start(player->out);
  std::this_thread::sleep_for(600ms);  // at least two refills
  output_stop(player->out);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GE(player->song.tick, 40u);
}

TEST(SoundOutput, WithoutADeviceOpenFailsAndNothingRuns) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  platform::DeviceSoundBackend backend;
  auto player = std::make_unique<Player>();
  EXPECT_NE(output_open(player->out, backend, Player::render, player.get(), nullptr), 0);
  EXPECT_EQ(player->out.output_ok.load(), 0u);
  output_start(player->out);
  output_stop(player->out);
  EXPECT_EQ(player->song.tick, 0u);
  EXPECT_FALSE(backend.wait_event(150)) << "no timer pulses the event";
}

TEST(SoundRing, LostBufferIsReportedUntilRestored) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::SoundRing ring;
  ASSERT_TRUE(ring.init_audio());
  ASSERT_TRUE(ring.open_device());
  ASSERT_TRUE(ring.create(ring_bytes));
  RingRegions regions;
  EXPECT_EQ(ring.lock(half_bytes, half_bytes, regions), LockResult::ok);
  EXPECT_EQ(regions.bytes1, half_bytes);
  EXPECT_EQ(regions.bytes2, 0u);
  ring.mark_lost();
  EXPECT_EQ(ring.lock(0, half_bytes, regions), LockResult::lost);
  EXPECT_EQ(ring.lock(0, half_bytes, regions), LockResult::lost);
  ring.restore();
  EXPECT_EQ(ring.lock(ring_bytes - 100, 300, regions), LockResult::ok);  // wraps
  EXPECT_EQ(regions.bytes1, 100u);
  EXPECT_EQ(regions.bytes2, 200u);
}

}  // namespace
}  // namespace audio
