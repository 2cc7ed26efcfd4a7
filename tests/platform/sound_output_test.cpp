// The stream output on the desktop host's sound, through SDL's disk and dummy audio drivers: the
// device takes the lead-in, then exactly the bytes the mixer renders, in order and without late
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
#include "platform/desktop/desktop_host.h"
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

  platform::DesktopHost host("platform_tests");
  auto p = std::make_unique<Playback>();
  ASSERT_EQ(output_open(p->out, host, host.foreground_window(), p->song), 0);
  ASSERT_TRUE(output_start(p->out));
  std::this_thread::sleep_for(1'300ms);
  const std::uint64_t before_stop = host.sound_device().play_position();
  ASSERT_TRUE(output_stop(p->out));
  EXPECT_EQ(late_refills(p->out), 0u);
  EXPECT_EQ(p->out.device, nullptr);

  // The lead-in, then the same setup rendered straight through.
  auto reference_song = std::make_unique<testing::ChannelFixture>();
  std::vector<std::uint8_t> reference(before_stop + 4 * half_bytes);
  reference_song->render(std::span(reference).subspan(LeadIn::bytes));

  const std::vector<std::uint8_t> recorded = read_file(file);
  std::filesystem::remove(file);
  ASSERT_GE(before_stop, 4u * half_bytes) << "the device should have reached a refilled half";
  const auto sound = reference.begin() + LeadIn::bytes;
  const auto found = std::search(recorded.begin(), recorded.end(), sound, sound + 8'192);
  ASSERT_NE(found, recorded.end()) << "the first rendered bytes are not in the recording";
  EXPECT_TRUE(std::all_of(recorded.begin(), found, [](std::uint8_t b) { return b == 0; }));
  // The lead-in's silence, and before it whatever silence the driver adds before the device
  // starts (up to one buffer).
  const auto offset = static_cast<std::uint64_t>(found - recorded.begin());
  ASSERT_GE(offset, LeadIn::bytes);
  EXPECT_LE(offset - LeadIn::bytes, 16'384u);
  const auto start = found - LeadIn::bytes;
  ASSERT_GE(recorded.size(), offset - LeadIn::bytes + before_stop);
  EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + static_cast<long>(before_stop),
                         start))
      << "played " << before_stop << " bytes from offset " << offset;
}

TEST(SoundOutput, NothingIsAllocatedAfterOpen) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::DesktopHost host("platform_tests");
  platform::SoundDevice& device = host.sound_device();
  auto p = std::make_unique<Playback>();
  ASSERT_EQ(output_open(p->out, host, host.foreground_window(), p->song), 0);
  const long before = allocations.load();
  ASSERT_TRUE(output_start(p->out));
  // At least two refills: the second is due when the device enters half 0 again, 200 ms before
  // it reaches half 1 a second time.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (device.play_position() < 3 * half_bytes && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(output_stop(p->out));
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GE(p->song.tick, 20u);
}

TEST(SoundOutput, WithoutADeviceOpenFailsAndNothingRuns) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  platform::DesktopHost host("platform_tests");
  auto p = std::make_unique<Playback>();
  EXPECT_NE(output_open(p->out, host, host.foreground_window(), p->song), 0);
  EXPECT_EQ(p->out.output_ok.load(), 0u);
  EXPECT_FALSE(output_start(p->out));
  EXPECT_TRUE(output_stop(p->out));
  EXPECT_EQ(p->song.tick, 0u);
  EXPECT_EQ(p->out.thread, nullptr) << "no thread, event or timer was made";
  EXPECT_EQ(p->out.event, nullptr);
  EXPECT_EQ(p->out.timer, nullptr);
}

TEST(NullSoundDevice, TakesBytesInRealTimeOnlyWhileStartedAndChecksRegions) {
  platform::NullSoundDevice device;
  ASSERT_TRUE(device.open(platform::sound_rate, ring_bytes, platform::WindowToken::none));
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
