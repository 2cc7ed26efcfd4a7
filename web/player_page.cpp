// The player page's program: the entry points exported to its script (site/player-page.js). A
// module file the page has read is opened by the C library with the loader's checks; it plays
// live through the stream output (lead-in, ring, 40 ms refill) on the browser's host, from a
// chosen sequence entry with a chosen stereo narrowing and interpolation (exact at 44,100 Hz, or
// linear or smooth at the browser's own rate), through the status tap that fcplay's live player
// uses too; the status reports what is heard, with each voice's own sound just before the frame
// heard for the page's scopes (the library captures it while rendering); a WAV export renders it
// offline. Main thread only:
// the page calls these from its event callbacks, and the output's refill step runs from the
// page's timer.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "audio/output.h"
#include "audio/status_tap.h"
#include "fc14/fc14.h"
#include "platform/web/web_host.h"
#include "replayer/module_file.h"
#include "player/live_status.h"
#include "player/pattern_view.h"
#include "player/status_line.h"
#include "web/wav_export.h"

namespace {

std::vector<std::uint8_t> image;  // the module file as the page read it
fc14_module* module = nullptr;    // the live handle, while a module is open
fc14_info info{};
std::uint32_t start_entry = 0;
int stereo_percent = 100;
fc14_interpolation quality = FC14_INTERPOLATION_EXACT;
std::uint32_t rate = FC14_SAMPLE_RATE;  // the device's, at which the song is rendered
player::SongFacts song_facts;     // entries, and one pass from the start entry
std::uint64_t first_tick = 0;    // of the song (from the start entry) where the playback began
platform::WebHost host;
player::ModuleSource source;
audio::StatusTap tap;
audio::OutputState output;
web::WavExport wav;
std::span<const std::uint8_t> wav_piece;

// What the page reads after player_status: whether something plays and what is heard (or
// nothing), then the four voices' levels.
enum StatusField { heard_state, levels };
enum HeardState { idle, lead_in, song };
std::uint32_t status[levels + FC14_VOICES] = {};
std::string status_text;  // fcplay's status line for the same moment
std::string pattern_text;  // fcplay's pattern view for the same moment, its lines joined
// The four voices' last 20 ms (a tick) before the frame heard, voice after voice: scope_points()
// values each at the device's rate; zeros while nothing is heard.
constexpr std::uint32_t scope_ms = 20;
std::int16_t scopes[FC14_VOICES * FC14_MAX_RATE * scope_ms / 1000] = {};
std::uint32_t scope_points() { return rate * scope_ms / 1000; }

// The facts the page shows after player_open, in this order.
std::uint32_t facts[7] = {};

void stop_playing() { audio::output_stop(output); }

// The device for an interpolation: exact plays at 44,100 Hz only; linear and smooth at the rate
// the browser's device runs at (44,100 Hz where that lies outside what the library plays).
std::uint32_t prepare_device(fc14_interpolation q) {
  if (q == FC14_INTERPOLATION_EXACT) return host.prepare_sound(FC14_SAMPLE_RATE);
  const std::uint32_t own = host.prepare_sound(0);
  if (own >= FC14_MIN_RATE && own <= FC14_MAX_RATE) return own;
  return host.prepare_sound(FC14_SAMPLE_RATE);
}

// Plays the open module from sequence entry `entry`, `first_tick` ticks on, after the 400 ms of
// silence every live playback begins with: 1 when it plays, 0 without a module or a sound device.
int play_at(std::uint32_t entry, std::uint64_t tick) {
  stop_playing();
  if (module == nullptr || fc14_start_at(module, entry) != FC14_OK) return 0;
  start_entry = entry;
  first_tick = tick;
  fc14_set_stereo(module, stereo_percent);
  if (fc14_set_output(module, rate, quality) != FC14_OK) return 0;
  fc14_seek(module, audio::tick_start(tick, rate));
  song_facts = player::facts_from_start(module);
  source = player::ModuleSource(module);
  tap.reset(source, player::take_status, module, audio::StatusTap::no_limit, rate);
  host.hold_sound(false);
  if (audio::output_open(output, host, host.foreground_window(), tap, rate) != 0) return 0;
  return audio::output_start(output) ? 1 : 0;
}

// What is heard now, counted in ticks of the song from the start entry.
audio::StatusTap::Heard heard_now() {
  audio::StatusTap::Heard heard = tap.heard(host.sound_device().play_position());
  heard.ticks += first_tick;
  return heard;
}

}  // namespace

extern "C" {

// Makes the sound device ready; the rate it plays.
EMSCRIPTEN_KEEPALIVE std::uint32_t player_prepare() {
  rate = prepare_device(quality);
  return rate;
}

// 0 when a file of `size` bytes may be a module; otherwise why not (the file's own reasons, as
// when a file is read from disk): empty, or far larger than any module.
EMSCRIPTEN_KEEPALIVE int player_size_refusal(double size) {
  if (size <= 0) return FC14_ERROR_EMPTY;
  if (size > static_cast<double>(replayer::max_module_file_bytes)) return FC14_ERROR_TOO_LARGE;
  return FC14_OK;
}

// Room for the page to copy the file's bytes into.
EMSCRIPTEN_KEEPALIVE std::uint8_t* player_file_buffer(std::uint32_t size) {
  image.assign(size, 0);
  return image.data();
}

EMSCRIPTEN_KEEPALIVE const char* player_error_text(int result) {
  return fc14_error_text(static_cast<fc14_result>(result));
}

// Stops what plays and opens the file in the buffer: FC14_OK, or the loader's reason (nothing
// plays then).
EMSCRIPTEN_KEEPALIVE int player_open() {
  stop_playing();
  fc14_close(module);
  module = nullptr;
  const fc14_result r = fc14_open_memory(image.data(), image.size(), &module);
  if (r != FC14_OK) {
    image.clear();
    return r;
  }
  fc14_get_info(module, &info);
  fc14_set_scopes(module, 1);  // without the memory for it the scopes stay flat
  facts[0] = static_cast<std::uint32_t>(info.size_bytes);
  facts[1] = info.sequence_entries;
  facts[2] = info.patterns;
  facts[3] = info.volume_sequences;
  facts[4] = info.frequency_sequences;
  facts[5] = info.sample_data_bytes;
  facts[6] = info.speed;
  start_entry = 0;
  return FC14_OK;
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* player_facts() { return facts; }

// Plays the open module from sequence entry `entry` (400 ms of silence first, as every live
// playback begins): 1 when it plays, 0 without a module or a sound device.
EMSCRIPTEN_KEEPALIVE int player_play_from(std::uint32_t entry) { return play_at(entry, 0); }

// Chooses the interpolation (0 exact, 1 linear, 2 smooth) and with it the device's rate, which it
// returns. What plays goes on from the tick heard, after the lead-in's silence; a held playback
// plays again.
EMSCRIPTEN_KEEPALIVE std::uint32_t player_set_quality(int q) {
  if (q < FC14_INTERPOLATION_EXACT || q > FC14_INTERPOLATION_SMOOTH) return rate;
  const bool playing = output.output_ok.load() != 0;
  const std::uint64_t heard = playing ? heard_now().ticks : 0;
  stop_playing();
  quality = static_cast<fc14_interpolation>(q);
  rate = prepare_device(quality);
  if (playing) play_at(start_entry, heard);
  return rate;
}

// Holds (1) or continues (0) the playback where it is.
EMSCRIPTEN_KEEPALIVE void player_hold(int on) { host.hold_sound(on != 0); }

// Narrows the stereo of what is rendered from now on, and of the WAV export; 0 to 100.
EMSCRIPTEN_KEEPALIVE void player_set_stereo(int percent) {
  stereo_percent = percent;
  if (module != nullptr) fc14_set_stereo(module, percent);
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* player_status() {
  status_text.clear();
  std::fill(std::begin(scopes), std::end(scopes), std::int16_t{0});
  if (output.output_ok.load() == 0) {
    status[heard_state] = idle;
    return status;
  }
  const audio::StatusTap::Heard heard = heard_now();
  if (!heard.lead_in) {
    const std::uint64_t end = audio::tick_start(first_tick, rate) + heard.frames;
    for (std::uint32_t v = 0; v < FC14_VOICES; ++v)
      fc14_get_scope(module, v, end, scopes + v * scope_points(), scope_points());
  }
  const player::StatusInfo s = player::heard_status(heard, song_facts);
  status[heard_state] = heard.lead_in ? lead_in : song;
  for (int v = 0; v < FC14_VOICES; ++v) status[levels + v] = s.heard.levels[v];
  status_text = player::status_line(s);
  pattern_text.clear();
  for (const std::string& line : player::pattern_view(module, s.heard.entry, s.heard.row))
    pattern_text += line + "\n";
  return status;
}

// The scopes for what player_status last reported: player_scope_points() values a voice, voice
// after voice, in 16-bit output units.
EMSCRIPTEN_KEEPALIVE const std::int16_t* player_scopes() { return scopes; }
EMSCRIPTEN_KEEPALIVE std::uint32_t player_scope_points() { return scope_points(); }

// fcplay's status line for what player_status last reported; empty while nothing plays.
EMSCRIPTEN_KEEPALIVE const char* player_status_line() { return status_text.c_str(); }

// fcplay's pattern view (the four voices' rows around the heard one) for the same moment, one
// line a row; empty while nothing plays.
EMSCRIPTEN_KEEPALIVE const char* player_pattern_view() { return pattern_text.c_str(); }

// Begins the WAV export of the open module from the start entry with the stereo narrowing, the
// interpolation and the device's rate: its size in bytes, or -1 when one pass is longer than one
// WAV file can hold, or -2 without a module.
EMSCRIPTEN_KEEPALIVE double player_wav_begin() {
  if (module == nullptr) return -2;
  switch (wav.begin(image, start_entry, stereo_percent, rate, quality)) {
    case web::WavExport::Start::ready: return static_cast<double>(wav.total_bytes());
    case web::WavExport::Start::too_long: return -1;
    case web::WavExport::Start::refused: break;
  }
  return -2;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* player_wav_header() { return wav.header().data(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t player_wav_header_bytes() {
  return static_cast<std::uint32_t>(wav.header().size());
}

// The next piece of the sound (at most `max_frames` frames); its size is player_wav_piece_bytes.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* player_wav_next(std::uint32_t max_frames) {
  wav_piece = wav.next(max_frames);
  return wav_piece.data();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t player_wav_piece_bytes() {
  return static_cast<std::uint32_t>(wav_piece.size());
}

EMSCRIPTEN_KEEPALIVE void player_wav_end() { wav.end(); }

}  // extern "C"
