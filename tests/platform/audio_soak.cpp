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

#include "audio/mixer.h"
#include "audio/output.h"
#include "platform/sound_backend.h"
#include "tests/platform/channel_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Player {
  audio::testing::ChannelFixture song;
  audio::OutputState out;
  int renders = 0;
  Clock::duration longest{};
  static void render(void* self) {
    Player& p = *static_cast<Player*>(self);
    const auto begin = Clock::now();
    audio::render_half(p.song.mixer, &p.out);
    const auto took = Clock::now() - begin;
    if (took > p.longest) p.longest = took;
    ++p.renders;
  }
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

  platform::DeviceSoundBackend backend;
  auto player = std::make_unique<Player>();
  if (audio::output_open(player->out, backend, Player::render, player.get(), nullptr) != 0) {
    std::fprintf(stderr, "audio_soak: cannot open the disk audio driver\n");
    done = true;
    for (auto& t : load) t.join();
    return 2;
  }
  const auto begin = Clock::now();
  audio::output_start(player->out);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  audio::output_stop(player->out);
  const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
  done = true;
  for (auto& t : load) t.join();

  const double played_s = static_cast<double>(backend.ring().played()) / 176'400.0;
  const unsigned late = audio::late_refills(player->out);
  std::printf("played %.2f s of sound in %.2f s with %d busy threads\n", played_s, elapsed, busy);
  std::printf("refills %d, longest render %.3f ms, late refills %u\n", player->renders - 2,
              std::chrono::duration<double, std::milli>(player->longest).count(), late);
  return late == 0 ? 0 : 1;
}
