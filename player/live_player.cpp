// Live playback (see live_player.h): the status tap over the library on the stream output, the
// status line while it plays, and the way out. Main thread; the tap renders on the refill thread.
#include "player/live_player.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/output.h"
#include "audio/status_tap.h"
#include "player/live_status.h"
#include "player/pattern_view.h"
#include "player/status_line.h"
#include "platform/terminal.h"

namespace player {

namespace {

constexpr int status_interval_ms = 100;

// The tap over the song and the output that pulls from the tap.
struct LiveChain {
  audio::StatusTap tap;
  audio::OutputState output;
};

// The sound libraries underneath report a missing device on standard error in many lines of
// their own; a player says it in one, so their output is dropped while the device is opened or
// started.
template <typename Step>
bool with_standard_error_dropped(Step step) {
  const platform::QuietStandardError quiet;
  return step();
}

// `text` with spaces up to `width`, to cover what a longer line left on the terminal.
std::string padded(const std::string& text, std::size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

}  // namespace

bool keys_ask_to_quit(std::string_view keys) {
  return std::any_of(keys.begin(), keys.end(),
                     [](char k) { return k == 'q' || k == 'Q' || k == platform::escape_key; });
}

int view_key_presses(std::string_view keys) {
  return static_cast<int>(std::count(keys.begin(), keys.end(), 'p') +
                          std::count(keys.begin(), keys.end(), 'P'));
}

int play_live(ModuleHandle module, const LiveOptions& o, platform::SoundHost& host,
              std::FILE* err) {
  auto source = std::make_unique<ModuleSource>(module.get());
  LiveSong song;
  song.source = source.get();
  song.take = take_status;
  song.context = module.get();
  song.facts = facts_from_start(module.get());
  const fc14_module* rows = module.get();
  song.rows_module = [rows] { return rows; };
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
                   o.bounded ? o.stop_ticks : audio::StatusTap::no_limit, o.rate);
  if (!with_standard_error_dropped([&] {
        return audio::output_open(chain->output, host, host.foreground_window(), chain->tap,
                                  o.rate) == audio::output_ready;
      }))
    return exit_no_device;

  {
    platform::TerminalSession terminal;
    if (!with_standard_error_dropped([&] { return audio::output_start(chain->output); }))
      return exit_no_device;
    std::size_t drawn = 0;  // the width of the status line on the terminal
    std::vector<std::size_t> view_widths;  // of the pattern view's lines under the status line
    std::string shown;
    bool view = false;
    const int wait_ms = song.step ? song.step_ms : status_interval_ms;
    int since_drawn = status_interval_ms;
    LiveNote note;
    SongFacts facts = song.facts;
    std::string keys;
    while (!terminal.wait_for_keys(wait_ms, keys) && !keys_ask_to_quit(keys)) {
      const audio::StatusTap::Heard heard = chain->tap.heard(host.sound_device().play_position());
      if (heard.ended) break;
      const bool resized = terminal.take_resize();
      bool draw = (since_drawn += wait_ms) >= status_interval_ms || resized;
      const int view_presses = view_key_presses(keys);
      keys.clear();
      if (view_presses % 2 != 0 && song.rows_module) {
        view = !view;
        draw = true;
      }
      std::string log;
      if (song.step) {
        LiveNote next = song.step(heard);
        if (next.rewrite_tick)
          audio::output_rewrite(chain->output, audio::tick_start(*next.rewrite_tick, o.rate));
        log = std::move(next.log);
        if (next.song) facts = *next.song;
        draw = draw || !log.empty() || next.status != note.status;
        note = std::move(next);
      }
      if (!o.status) {
        if (!log.empty()) std::fprintf(err, "%s\n", log.c_str());
        continue;
      }
      if (!draw) continue;
      since_drawn = 0;
      // Every line within the terminal's width, and the view within its height under the status
      // line, so that nothing wraps or scrolls: each redraw then covers the last one.
      const platform::TerminalSize size = platform::terminal_size(err);
      const StatusInfo info = heard_status(heard, facts);
      const std::string line = !note.status.empty() ? fit_message(note.status, size.columns)
                                                    : status_line(info, size.columns);
      const std::size_t rows_under =
          size.rows > 1 ? static_cast<std::size_t>(size.rows - 1) : pattern_view_rows + 1;
      const std::vector<std::string> rows =
          view ? pattern_view(song.rows_module(), info.heard.entry, info.heard.row, size.columns,
                              rows_under)
               : std::vector<std::string>{};
      // After a resize the terminal may have rewrapped what was drawn, and brought back lines it
      // had scrolled away: drawing starts afresh at the top of a cleared screen.
      if (resized) {
        terminal.clear_screen(err);
        drawn = 0;
        view_widths.clear();
      }
      std::fputs("\r", err);
      // Each line is written over the one drawn there before, padded to its width, so that no
      // frame is seen half drawn; what is drawn under the status line is cleared only when a line
      // goes above it or the view has fewer lines than before.
      if (!log.empty() || rows.size() < view_widths.size()) {
        terminal.clear_below(err);
        drawn = 0;
        view_widths.clear();
      }
      std::string out;
      if (!log.empty()) out += log + "\n";
      out += padded(line, drawn);
      for (std::size_t i = 0; i < rows.size(); ++i) {
        out += '\n';
        out += padded(rows[i], i < view_widths.size() ? view_widths[i] : 0);
        if (i < view_widths.size()) view_widths[i] = rows[i].size();
        else view_widths.push_back(rows[i].size());
      }
      std::fputs(out.c_str(), err);
      if (!rows.empty()) {
        terminal.cursor_up(err, static_cast<int>(rows.size()));
        std::fputs(line.c_str(), err);
      }
      std::fflush(err);
      drawn = line.size();
      shown = line;
    }
    // A refill thread that does not end keeps using the chain and the song: both are left to
    // the process's end.
    if (!audio::output_stop(chain->output)) {
      (void)chain.release();
      *released = false;
    }
    // The pattern view goes; the status line stays.
    if (o.status && !view_widths.empty()) {
      std::fputs("\r", err);
      terminal.clear_below(err);
      std::fprintf(err, "%s\n", shown.c_str());
    } else if (o.status) {
      std::fputs("\n", err);
    }
  }
  return 0;
}

}  // namespace player
