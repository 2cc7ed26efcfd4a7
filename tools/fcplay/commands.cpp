// The three commands: every module is read whole and passes the loader's checks first, then --info
// prints its facts, --wav renders it offline and otherwise it plays live on the default sound
// device.
#include "tools/fcplay/commands.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "replayer/loader.h"
#include "platform/sound_device.h"
#include "replayer/module_file.h"
#include "replayer/song.h"
#include "replayer/song_walk.h"
#include "tools/fcplay/live_player.h"
#include "tools/fcplay/module_info.h"
#include "tools/fcplay/render.h"
#include "tools/fcplay/status_line.h"
#include "tools/fcplay/wav_writer.h"

namespace fcplay {

namespace {

// Renders longer than this show a progress bar on a terminal.
constexpr std::uint64_t progress_min_samples = wav_rate;

bool is_terminal(std::FILE* f) { return isatty(fileno(f)) != 0; }

struct Module {
  std::vector<std::uint8_t> image;
  std::unique_ptr<replayer::ReplayerState> state;  // loaded and placed at --from
};

// Reads and loads the module; on failure one line on `err` and nothing returned.
std::optional<Module> open_module(const Options& o, std::FILE* err) {
  replayer::ModuleFile file = replayer::read_module_file(o.module.c_str());
  if (file.error != replayer::FileError::none) {
    std::fprintf(err, "fcplay: %s: %s%s%s\n", o.module.c_str(),
                 replayer::file_error_reason(file.error), file.system_error != 0 ? ": " : "",
                 file.system_error != 0 ? std::strerror(file.system_error) : "");
    return std::nullopt;
  }
  Module m{std::move(file.bytes), std::make_unique<replayer::ReplayerState>()};
  if (const replayer::LoadError e = replayer::player_load(*m.state, m.image);
      e != replayer::LoadError::none) {
    std::fprintf(err, "fcplay: %s: %s\n", o.module.c_str(), replayer::load_error_text(e));
    return std::nullopt;
  }
  if (o.from >= m.state->seq_count) {
    std::fprintf(err, "fcplay: --from %u: %s has %u sequence entries (0 to %u)\n", o.from,
                 o.module.c_str(), m.state->seq_count, m.state->seq_count - 1);
    return std::nullopt;
  }
  replayer::start_at_entry(*m.state, o.from);
  return m;
}

// Song ticks for --loops N (or one pass) from the module's start entry.
std::uint64_t pass_ticks(const Module& m, std::uint32_t passes) {
  return replayer::walk_song(*m.state, passes).ticks;
}

int describe(const Options& o, const Module& m, std::FILE* err) {
  // The facts are those of the whole song, from entry 0, whatever --from says.
  auto state = std::make_unique<replayer::ReplayerState>();
  replayer::player_load(*state, m.image);
  const ModuleFacts facts = module_facts(*state, m.image.size());
  const std::string text = o.json ? info_json(o.module, facts) : info_text(o.module, facts);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(err, "fcplay: cannot write to standard output\n");
    return exit_output_failed;
  }
  return exit_ok;
}

int render(const Options& o, const Module& m, std::FILE* err) {
  const std::uint64_t samples = o.seconds ? samples_for_seconds(*o.seconds)
                                          : samples_for_ticks(pass_ticks(m, o.loops.value_or(1)));
  if (samples * wav_frame_bytes > wav_max_data_bytes) {
    std::fprintf(err, "fcplay: the render is longer than one WAV file can hold\n");
    return exit_output_failed;
  }
  if (o.wav == "-" && is_terminal(stdout)) {
    std::fprintf(err, "fcplay: --wav -: standard output is a terminal; send it to a file or a pipe\n");
    return exit_output_failed;
  }
  WavWriter wav;
  if (!wav.open(o.wav, static_cast<std::uint32_t>(samples * wav_frame_bytes))) {
    std::fprintf(err, "fcplay: %s\n", wav.error().c_str());
    return exit_output_failed;
  }
  static replayer::Song song;  // the one offline song of this process
  prepare_render(song, m.image, o.from);
  const bool progress = samples > progress_min_samples && is_terminal(err);
  std::uint64_t done = 0;
  std::string shown;
  render_samples(song, samples, o.stereo, [&](std::span<const std::uint8_t> pcm) {
    if (!wav.write(pcm)) return false;
    done += pcm.size() / wav_frame_bytes;
    if (progress) {
      std::string bar = progress_bar(done, samples);
      if (bar != shown) std::fprintf(err, "\r%s", bar.c_str());
      shown = std::move(bar);
    }
    return true;
  });
  if (progress) std::fprintf(err, "\n");
  if (!wav.close()) {
    std::fprintf(err, "fcplay: %s\n", wav.error().c_str());
    return exit_output_failed;
  }
  return exit_ok;
}

int play(const Options& o, const Module& m, std::FILE* err) {
  LiveOptions live;
  live.from = o.from;
  live.stereo = o.stereo;
  live.length_ticks = pass_ticks(m, 1);
  live.status = is_terminal(err);
  if (o.seconds) {
    live.bounded = true;
    live.stop_ticks = static_cast<std::uint64_t>(
        std::llround(std::min(*o.seconds, 1e9) * replayer::ticks_per_second));
  } else if (o.loops) {
    live.bounded = true;
    live.stop_ticks = pass_ticks(m, *o.loops);
  }
  return play_live(m.image, live, platform::default_sound_device(), err);
}

}  // namespace

int run(const Options& o, std::FILE* err) {
  const auto m = open_module(o, err);
  if (!m) return exit_bad_module;
  if (o.info) return describe(o, *m, err);
  if (!o.wav.empty()) return render(o, *m, err);
  return play(o, *m, err);
}

}  // namespace fcplay
