// Soak run of the stream output on the real sound layer: plays a known channel setup through
// SDL's disk audio driver (into /dev/null unless a file is given) for a number of seconds while
// busy threads load every core, then reports the refills and the late ones. Exit code 1 if any
// refill was late. Usage: audio_soak [seconds=60] [busy_threads=2] [file=/dev/null]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/output.h"
#include "platform/desktop/desktop_host.h"
#include "tests/platform/channel_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The fixture, timing each render.
struct TimedSource final : audio::SoundSource {
  audio::testing::ChannelFixture song;
  int renders = 0;
  Clock::duration longest{};
  void render(std::span<std::uint8_t> bytes) override {
    const auto begin = Clock::now();
    song.render(bytes);
    const auto took = Clock::now() - begin;
    if (took > longest) longest = took;
    ++renders;
  }
};

struct Playback {
  TimedSource source;
  audio::OutputState out;
};

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const int busy = argc > 2 ? std::atoi(argv[2]) : 2;
  const std::string file = argc > 3 ? argv[3] : "/dev/null";
  if (seconds <= 0 || busy < 0) {
    std::fprintf(stderr, "usage: audio_soak [seconds] [busy_threads] [file]\n");
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  std::atomic<bool> done{false};
  std::vector<std::thread> load;
  for (int i = 0; i < busy; ++i) {
    load.emplace_back([&done] {
      volatile std::uint64_t x = 0;
      while (!done.load(std::memory_order_relaxed)) x = x + 1;
    });
  }

  platform::DesktopHost host("audio_soak");
  platform::SoundDevice& device = host.sound_device();
  auto player = std::make_unique<Playback>();
  if (audio::output_open(player->out, host, host.foreground_window(), player->source) != 0) {
    std::fprintf(stderr, "audio_soak: cannot open the disk audio driver\n");
    done = true;
    for (auto& t : load) t.join();
    return 2;
  }
  const auto begin = Clock::now();
  if (!audio::output_start(player->out)) {
    std::fprintf(stderr, "audio_soak: the disk audio driver does not start\n");
    done = true;
    for (auto& t : load) t.join();
    return 2;
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double played_s = static_cast<double>(device.play_position()) / 176'400.0;
  audio::output_stop(player->out);
  const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
  done = true;
  for (auto& t : load) t.join();

  const unsigned late = audio::late_refills(player->out);
  std::printf("played %.2f s of sound in %.2f s with %d busy threads\n", played_s, elapsed, busy);
  std::printf("refills %d, longest render %.3f ms, late refills %u\n", player->source.renders,
              std::chrono::duration<double, std::milli>(player->source.longest).count(), late);
  return late == 0 ? 0 : 1;
}
