// The stream output on the real sound layer, through SDL's disk and dummy audio drivers: the
// bytes the device takes are exactly the bytes the mixer renders, in order and without late
// refills; no allocation after open; a missing device means a failed open and nothing running.
// And the null device keeping real time.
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

#include "audio/output.h"
#include "platform/desktop/sdl_sound_device.h"
#include "platform/null/null_sound_device.h"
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

struct Playback {
  testing::ChannelFixture song;
  OutputState out;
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

  platform::SdlSoundDevice device;
  auto p = std::make_unique<Playback>();
  ASSERT_EQ(output_open(p->out, device, p->song), 0);
  ASSERT_TRUE(output_start(p->out));
  std::this_thread::sleep_for(1'300ms);
  const std::uint64_t before_stop = device.play_position();
  ASSERT_TRUE(output_stop(p->out));
  EXPECT_EQ(late_refills(p->out), 0u);
  EXPECT_EQ(p->out.device, nullptr);

  // The same setup rendered straight through, half after half.
  auto reference_song = std::make_unique<testing::ChannelFixture>();
  std::vector<std::uint8_t> reference(before_stop + 4 * half_bytes);
  reference_song->render(reference);

  const std::vector<std::uint8_t> recorded = read_file(file);
  std::filesystem::remove(file);
  ASSERT_GE(before_stop, 3u * half_bytes) << "the device should have reached a refilled half";
  const auto start = std::search(recorded.begin(), recorded.end(), reference.begin(),
                                 reference.begin() + 8'192);
  ASSERT_NE(start, recorded.end()) << "the first rendered bytes are not in the recording";
  const auto offset = static_cast<std::uint64_t>(start - recorded.begin());
  EXPECT_TRUE(std::all_of(recorded.begin(), start, [](std::uint8_t b) { return b == 0; }));
  ASSERT_GE(recorded.size(), offset + before_stop);
  EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + static_cast<long>(before_stop),
                         start))
      << "played " << before_stop << " bytes from offset " << offset;
}

TEST(SoundOutput, NothingIsAllocatedAfterOpen) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::SdlSoundDevice device;
  auto p = std::make_unique<Playback>();
  ASSERT_EQ(output_open(p->out, device, p->song), 0);
  const long before = allocations.load();
  ASSERT_TRUE(output_start(p->out));
  // At least two refills: the second is due when the device enters half 0 again, 200 ms before
  // it reaches half 1 a second time.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (device.play_position() < 3 * half_bytes && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(output_stop(p->out));
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GE(p->song.tick, 40u);
}

TEST(SoundOutput, WithoutADeviceOpenFailsAndNothingRuns) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  platform::SdlSoundDevice device;
  auto p = std::make_unique<Playback>();
  EXPECT_NE(output_open(p->out, device, p->song), 0);
  EXPECT_EQ(p->out.output_ok.load(), 0u);
  EXPECT_FALSE(output_start(p->out));
  EXPECT_TRUE(output_stop(p->out));
  EXPECT_EQ(p->song.tick, 0u);
  EXPECT_FALSE(p->out.event.wait_for(150)) << "no timer pulses the event";
}

TEST(NullSoundDevice, TakesBytesInRealTimeOnlyWhileStartedAndChecksRegions) {
  platform::NullSoundDevice device;
  ASSERT_TRUE(device.open(ring_bytes));
  const std::uint8_t half[half_bytes] = {};
  EXPECT_TRUE(device.write(half_bytes, half));
  EXPECT_FALSE(device.write(half_bytes + 4, half)) << "past the end of the ring";
  EXPECT_EQ(device.play_position(), 0u);
  ASSERT_TRUE(device.start());
  const auto begin = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(200ms);
  const std::uint64_t played = device.play_position();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_EQ(played % 4, 0u);
  EXPECT_GE(played, 0.19 * 176'400);
  EXPECT_LE(played, seconds * 176'400 + 4);
  device.stop();
  const std::uint64_t stopped = device.play_position();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(device.play_position(), stopped);
}

}  // namespace
}  // namespace audio
