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

// The tap over the song and the output that pulls from the tap.
struct LiveChain {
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
  auto source = std::make_unique<ModuleSource>(module.get());
  LiveSong song;
  song.source = source.get();
  song.take = take_status;
  song.context = module.get();
  fc14_info facts{};
  fc14_get_info(module.get(), &facts);
  song.entries = facts.sequence_entries;
  bool released = true;
  const int code = play_live_song(song, o, host, err, &released);
  if (!released) {  // the refill thread may still render it
    (void)module.release();
    (void)source.release();
  }
  return code;
}

int play_live_song(const LiveSong& song, const LiveOptions& o, platform::SoundHost& host,
                   std::FILE* err, bool* released) {
  *released = true;
  auto chain = std::make_unique<LiveChain>();
  chain->tap.reset(*song.source, song.take, song.context,
                   o.bounded ? o.stop_ticks : audio::StatusTap::no_limit);
  if (!quietly([&] {
        return audio::output_open(chain->output, host, host.foreground_window(), chain->tap) == 0;
      }))
    return no_device(err);

  {
    TerminalSession terminal;
    if (!quietly([&] { return audio::output_start(chain->output); })) return no_device(err);
    std::size_t drawn = 0;
    const int wait_ms = song.step ? song.step_ms : status_interval_ms;
    int since_drawn = status_interval_ms;
    LiveNote note;
    while (!terminal.wait_for_quit(wait_ms)) {
      const audio::StatusTap::Heard heard = chain->tap.heard(host.sound_device().play_position());
      if (heard.ended) break;
      bool draw = (since_drawn += wait_ms) >= status_interval_ms;
      if (song.step) {
        LiveNote next = song.step(heard);
        if (!next.log.empty()) {
          if (o.status) std::fprintf(err, "\r%s\r", std::string(drawn, ' ').c_str());
          std::fprintf(err, "%s\n", next.log.c_str());
          drawn = 0;
          draw = true;
        }
        draw = draw || next.status != note.status;
        note = std::move(next);
      }
      if (o.status && draw) {
        since_drawn = 0;
        const std::string line =
            !note.status.empty()
                ? note.status
                : status_line(heard_status(heard, song.entries, o.length_ticks));
        std::fprintf(err, "\r%s", line.c_str());
        if (line.size() < drawn) std::fprintf(err, "%s", std::string(drawn - line.size(), ' ').c_str());
        std::fflush(err);
        drawn = line.size();
      }
    }
    // A refill thread that does not end keeps using the chain and the song: both are left to
    // the process's end.
    if (!audio::output_stop(chain->output)) {
      (void)chain.release();
      *released = false;
    }
    if (o.status) std::fprintf(err, "\n");
  }
  return 0;
}

}  // namespace fcplay
