// The composing page's program: the entry points exported to its script (site/compose-page.js).
// The page hands over each module its compiler's worker made (compile_worker.cpp); the newest plays
// live through the stream output on the browser's host, through the status tap; a later one goes
// on from the same entry, a little after the tick heard, through the watched song fcplay's watch
// mode uses (the output rendering its ring again from there), and a compile with errors (which
// the page keeps to itself) leaves the old song playing. Main thread only: the page calls these
// from its event callbacks, and the output's refill step (the swap's rendering side) runs from
// the page's timer.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/output.h"
#include "audio/status_tap.h"
#include "fc14/fc14.h"
#include "platform/web/web_host.h"
#include "player/live_status.h"
#include "player/song_swap.h"
#include "player/status_line.h"
#include "player/watched_song.h"
#include "songc/compiler.h"

namespace {

std::vector<std::uint8_t> incoming;  // the module being handed over
std::uint32_t entries = 0;           // of the last module taken
std::uint64_t length_ticks = 0;

platform::WebHost host;
player::WatchedSong song(100, FC14_INTERPOLATION_EXACT);
audio::StatusTap tap;
audio::OutputState output;
std::string status_text;

// One look at the song while it plays: what the swap gave back is taken, and the newest compile
// offered where the song will be a little after the tick heard now, the output rendering its ring
// again from there, so that the change is heard within a quarter of a second rather than after
// all that was rendered ahead.
void look() {
  if (song.swap() == nullptr) return;
  const audio::StatusTap::Heard heard = tap.heard(host.sound_device().play_position());
  if (const auto tick = song.step(heard.ticks))
    audio::output_rewrite(output, audio::tick_start(*tick, FC14_SAMPLE_RATE));
}

void stop_playing() {
  audio::output_stop(output);
  song.stop();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void compose_prepare() { host.prepare_sound(); }

// Room for the page to copy a compiled module into, before compose_take.
EMSCRIPTEN_KEEPALIVE std::uint8_t* compose_module_buffer(std::uint32_t size) {
  incoming.assign(size, 0);
  return incoming.data();
}

// Takes the module in the buffer as the song: 0 when it is the song now (and goes on playing from
// where it is when something plays), 1 when the library refuses it (compose_error(0) says so, and
// the old song plays on).
EMSCRIPTEN_KEEPALIVE int compose_take() {
  songc::CompileResult compiled;
  compiled.image = std::move(incoming);
  incoming = {};
  const bool good = song.take(std::move(compiled), "song.fcs");
  if (good) {
    fc14_info info{};
    fc14_get_info(song.newest(), &info);
    entries = info.sequence_entries;
    fc14_length_ticks(song.newest(), 1, &length_ticks);
  }
  look();  // a good module goes on from where the song is, when something plays
  return static_cast<int>(song.errors().size());
}

EMSCRIPTEN_KEEPALIVE const char* compose_error(int index) {
  const std::vector<std::string>& errors = song.errors();
  return index >= 0 && static_cast<std::size_t>(index) < errors.size() ? errors[index].c_str()
                                                                       : "";
}

// The last module taken: its bytes and their count.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* compose_module() { return song.image().data(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t compose_module_bytes() {
  return static_cast<std::uint32_t>(song.image().size());
}

// Plays the last module taken from sequence entry `entry`: 1 when it plays, 0 without a song or
// a sound device.
EMSCRIPTEN_KEEPALIVE int compose_play_from(std::uint32_t entry) {
  stop_playing();
  player::ModuleHandle m = song.next_song();
  if (!m) return 0;
  fc14_start_at(m.get(), entry < entries ? entry : 0);
  player::SongSwap& swap = song.play(std::move(m));
  tap.reset(swap, player::take_swapped_status, &swap);
  host.hold_sound(false);
  if (audio::output_open(output, host, host.foreground_window(), tap) != 0) return 0;
  return audio::output_start(output) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void compose_stop() { stop_playing(); }

// The players' status line for what is heard now (empty while nothing plays); a module waiting
// behind an offer is offered here once the earlier one is taken.
EMSCRIPTEN_KEEPALIVE const char* compose_status_line() {
  status_text.clear();
  look();
  if (output.output_ok.load() == 0) return status_text.c_str();
  const audio::StatusTap::Heard heard = tap.heard(host.sound_device().play_position());
  status_text = player::status_line(player::heard_status(heard, entries, length_ticks));
  return status_text.c_str();
}

// Swaps done since playback began: the page counts them to say when an edit is heard.
EMSCRIPTEN_KEEPALIVE std::uint32_t compose_swaps() {
  return song.swap() != nullptr ? song.swap()->swaps() : 0;
}

// The tick of the latest swap, and the ticks heard so far (both counted from the playback's start).
EMSCRIPTEN_KEEPALIVE double compose_swap_tick() {
  return song.swap() != nullptr ? song.swap()->last_swap_tick() : 0;
}
EMSCRIPTEN_KEEPALIVE double compose_heard_ticks() {
  if (output.output_ok.load() == 0) return -1;
  const audio::StatusTap::Heard heard = tap.heard(host.sound_device().play_position());
  return heard.lead_in ? -1 : static_cast<double>(heard.ticks);
}

}  // extern "C"
