// Live playback (see live_player.h): the status tap over the library on the stream output, the
// status line while it plays, and the way out. Main thread; the tap renders on the refill thread.
#include "tools/fcplay/live_player.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "audio/output.h"
#include "audio/status_tap.h"
#include "tools/fcplay/live_status.h"
#include "tools/fcplay/status_line.h"
#include "tools/fcplay/terminal.h"

namespace fcplay {

namespace {

constexpr int status_interval_ms = 100;

// The module, the tap over it and the output that pulls from the tap.
struct LiveChain {
  explicit LiveChain(ModuleHandle m) : module(std::move(m)) {}
  ModuleHandle module;
  ModuleSource source{module.get()};
  audio::StatusTap tap;
  audio::OutputState output;
};

// The sound libraries underneath report a missing device on standard error in many lines of
// their own; fcplay says it in one, so their output is dropped while the device is opened or
// started.
template <typename Step>
bool quietly(Step step) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
  const bool ok = step();
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  return ok;
}

int no_device(std::FILE* err) {
  std::fprintf(err, "fcplay: no sound device could be opened (--wav OUT.wav renders to a file)\n");
  return exit_no_device;
}

}  // namespace

int play_live(ModuleHandle module, const LiveOptions& o, platform::SoundHost& host,
              std::FILE* err) {
  fc14_info facts{};
  fc14_get_info(module.get(), &facts);
  auto chain = std::make_unique<LiveChain>(std::move(module));
  chain->tap.reset(chain->source, take_status, chain->module.get(),
                   o.bounded ? o.stop_ticks : audio::StatusTap::no_limit, o.rate);
  if (!quietly([&] {
        return audio::output_open(chain->output, host, host.foreground_window(), chain->tap,
                                  o.rate) == 0;
      }))
    return no_device(err);

  {
    TerminalSession terminal;
    if (!quietly([&] { return audio::output_start(chain->output); })) return no_device(err);
    std::size_t drawn = 0;
    while (!terminal.wait_for_quit(status_interval_ms)) {
      const audio::StatusTap::Heard heard = chain->tap.heard(host.sound_device().play_position());
      if (heard.ended) break;
      if (o.status) {
        const std::string line = status_line(heard_status(heard, facts.sequence_entries,
                                                          o.length_ticks));
        std::fprintf(err, "\r%s", line.c_str());
        if (line.size() < drawn) std::fprintf(err, "%s", std::string(drawn - line.size(), ' ').c_str());
        std::fflush(err);
        drawn = line.size();
      }
    }
    // A refill thread that does not end keeps using the chain (the module with it): it is left
    // to the process's end.
    if (!audio::output_stop(chain->output)) (void)chain.release();
    if (o.status) std::fprintf(err, "\n");
  }
  return 0;
}

}  // namespace fcplay
