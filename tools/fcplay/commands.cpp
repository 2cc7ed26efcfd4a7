// The three commands: every module is read whole (a song source compiled in memory first) and
// passes the loader's checks, then --info prints its facts, --wav renders it offline and otherwise
// it plays live on the default sound device. The output's rate and interpolation are settled
// first, from --rate, --interpolation and the file format.
#include "tools/fcplay/commands.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/native_host.h"
#include "platform/terminal.h"
#include "songc/compiler.h"
#include "player/live_player.h"
#include "player/module_handle.h"
#include "tools/fcplay/module_info.h"
#include "player/render.h"
#include "tools/fcplay/song_source.h"
#include "tools/fcplay/source_watch.h"
#include "tools/fcplay/sound_file_writer.h"
#include "player/status_line.h"
#include "player/wav_writer.h"

namespace fcplay {

namespace {

// How often watch mode looks at the source's files.
constexpr int watch_step_ms = 20;

struct Output {
  std::uint32_t rate = FC14_SAMPLE_RATE;
  fc14_interpolation interpolation = FC14_INTERPOLATION_EXACT;
};

// The rate: --rate, else the one the file format takes, else 44,100 Hz; live playback opens the
// sound device at it. The interpolation: --interpolation, else exact at 44,100 Hz and smooth at
// any other rate. Exact plays at 44,100 Hz only. Nothing, with one line on `err`, when the options
// do not go together.
std::optional<Output> settle_output(const Options& o, std::FILE* err) {
  const std::optional<OutFormat> format = o.out.empty() ? std::nullopt : out_format_for(o.out);
  Output out;
  if (format && format->only_rate != 0) {
    if (o.rate && *o.rate != format->only_rate) {
      std::fprintf(err, "fcplay: --out %s: %s files are %u Hz; --rate %u cannot go with it\n",
                   o.out.c_str(), format->name, format->only_rate, *o.rate);
      return std::nullopt;
    }
    out.rate = format->only_rate;
  }
  if (o.rate) out.rate = *o.rate;
  if (o.interpolation.empty())
    out.interpolation = out.rate == FC14_SAMPLE_RATE ? FC14_INTERPOLATION_EXACT
                                                     : FC14_INTERPOLATION_SMOOTH;
  else if (o.interpolation == "linear")
    out.interpolation = FC14_INTERPOLATION_LINEAR;
  else if (o.interpolation == "smooth")
    out.interpolation = FC14_INTERPOLATION_SMOOTH;
  if (out.interpolation == FC14_INTERPOLATION_EXACT && out.rate != FC14_SAMPLE_RATE) {
    std::fprintf(err, "fcplay: --interpolation exact plays at 44100 Hz only, not %u Hz; choose "
                 "linear or smooth\n", out.rate);
    return std::nullopt;
  }
  return out;
}

struct Module {
  player::ModuleHandle handle;  // placed at --from, narrowed to --stereo, rendering the settled output
  fc14_info facts{};    // of the whole song, from entry 0
  Output output;
  std::vector<std::string> files;  // a song source: it and its includes
};

// Compiles a song source in memory and opens its image; on failure its errors on `err`.
fc14_module* open_source(const std::string& path, std::vector<std::string>& files,
                         std::FILE* err) {
  songc::CompileResult compiled = songc::compile_file(path);
  files = std::move(compiled.files);
  for (const std::string& e : compiled.errors) std::fprintf(err, "%s\n", e.c_str());
  if (!compiled.errors.empty()) return nullptr;
  fc14_module* opened = nullptr;
  const fc14_result e = fc14_open_memory(compiled.image.data(), compiled.image.size(), &opened);
  if (e != FC14_OK) std::fprintf(err, "fcplay: %s: %s\n", path.c_str(), fc14_error_text(e));
  return opened;
}

// Opens the module, or compiles the song source; on failure one line on `err` (or the source's
// errors) and nothing returned.
std::optional<Module> open_module(const Options& o, const Output& output, std::FILE* err) {
  fc14_module* opened = nullptr;
  std::vector<std::string> files;
  const bool source = is_song_source(o.module);
  if (o.watch && !source) {
    std::fprintf(err, "fcplay: --watch: %s is no song source\n", o.module.c_str());
    return std::nullopt;
  }
  if (source && (opened = open_source(o.module, files, err)) == nullptr) return std::nullopt;
  const fc14_result e = source ? FC14_OK : fc14_open_file(o.module.c_str(), &opened);
  if (e != FC14_OK) {
    const int system_error = errno;
    const bool has_reason = (e == FC14_ERROR_CANNOT_OPEN || e == FC14_ERROR_CANNOT_READ) &&
                            system_error != 0;
    std::fprintf(err, "fcplay: %s: %s%s%s\n", o.module.c_str(), fc14_error_text(e),
                 has_reason ? ": " : "", has_reason ? std::strerror(system_error) : "");
    return std::nullopt;
  }
  Module m{player::ModuleHandle(opened), {}, output, std::move(files)};
  fc14_get_info(opened, &m.facts);
  if (o.from >= m.facts.sequence_entries) {
    std::fprintf(err, "fcplay: --from %u: %s has %u sequence entries (0 to %u)\n", o.from,
                 o.module.c_str(), m.facts.sequence_entries, m.facts.sequence_entries - 1);
    return std::nullopt;
  }
  fc14_start_at(opened, o.from);
  fc14_set_stereo(opened, o.stereo);
  fc14_set_output(opened, output.rate, output.interpolation);
  return m;
}

// Song ticks for --loops N (or one pass) from the module's start entry.
std::uint64_t pass_ticks(const Module& m, std::uint32_t passes) {
  std::uint64_t ticks = 0;
  fc14_length_ticks(m.handle.get(), passes, &ticks);
  return ticks;
}

int describe(const Options& o, const Module& m, std::FILE* err) {
  // The facts are those of the whole song, from entry 0, whatever --from says.
  const std::string text = o.json ? info_json(o.module, m.facts) : info_text(o.module, m.facts);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(err, "fcplay: cannot write to standard output\n");
    return exit_output_failed;
  }
  return exit_ok;
}

// Renders `samples` into an open writer (a WavWriter or a SoundFileWriter: both write, close and
// say why not), with the progress bar when standard error is a terminal, and finishes the file.
template <typename Writer>
int render_into(Writer& out, const Module& m, std::uint64_t samples, std::FILE* err) {
  const bool progress = samples > m.output.rate && platform::is_terminal(err);  // longer than a second
  std::uint64_t done = 0;
  std::string shown;
  player::render_samples(m.handle.get(), samples, [&](std::span<const std::uint8_t> pcm) {
    if (!out.write(pcm)) return false;
    done += pcm.size() / player::wav_frame_bytes;
    if (progress) {
      std::string bar = player::progress_bar(done, samples);
      if (bar != shown) std::fprintf(err, "\r%s", bar.c_str());
      shown = std::move(bar);
    }
    return true;
  });
  if (progress) std::fprintf(err, "\n");
  if (!out.close()) {
    std::fprintf(err, "fcplay: %s\n", out.error().c_str());
    return exit_output_failed;
  }
  return exit_ok;
}

int render(const Options& o, const Module& m, std::FILE* err) {
  const std::uint32_t rate = m.output.rate;
  const std::uint64_t samples = o.seconds
                                    ? player::samples_for_seconds(*o.seconds, rate)
                                    : player::samples_for_ticks(pass_ticks(m, o.loops.value_or(1)), rate);
  const std::optional<OutFormat> format = o.out.empty() ? std::nullopt : out_format_for(o.out);
  const bool wav_file = !format || is_wav_file(*format);
  if (wav_file && samples * player::wav_frame_bytes > player::wav_max_data_bytes) {
    std::fprintf(err, "fcplay: the render is longer than one WAV file can hold\n");
    return exit_output_failed;
  }
  if (!wav_file) {
    SoundFileWriter file;
    if (!file.open(o.out, *format, rate)) {
      std::fprintf(err, "fcplay: %s\n", file.error().c_str());
      return exit_output_failed;
    }
    return render_into(file, m, samples, err);
  }
  if (o.wav == "-" && platform::is_terminal(stdout)) {
    std::fprintf(err, "fcplay: --wav -: standard output is a terminal; send it to a file or a pipe\n");
    return exit_output_failed;
  }
  // --wav, and --out with a .wav name: the same bytes either way.
  player::WavWriter wav;
  if (!wav.open(format ? o.out : o.wav, static_cast<std::uint32_t>(samples * player::wav_frame_bytes),
                rate)) {
    std::fprintf(err, "fcplay: %s\n", wav.error().c_str());
    return exit_output_failed;
  }
  return render_into(wav, m, samples, err);
}

int play(const Options& o, Module m, std::FILE* err) {
  player::LiveOptions live;
  live.status = platform::is_terminal(err);
  live.rate = m.output.rate;
  if (o.seconds) {
    live.bounded = true;
    live.stop_ticks = static_cast<std::uint64_t>(
        std::llround(std::min(*o.seconds, 1e9) * FC14_TICKS_PER_SECOND));
  } else if (o.loops) {
    live.bounded = true;
    live.stop_ticks = pass_ticks(m, *o.loops);
  }
  const std::unique_ptr<platform::Host> owned_host = platform::native_host("fcplay");
  platform::Host& host = *owned_host;
  int code = player::exit_no_device;
  if (!o.watch) {
    code = player::play_live(std::move(m.handle), live, host, err);
  } else {
    auto watch = std::make_unique<SourceWatch>(o.module, m.files, o.stereo,
                                               m.output.interpolation, std::move(m.handle),
                                               m.output.rate);
    player::LiveSong song;
    song.source = &watch->swap();
    song.take = player::take_swapped_status;
    song.context = &watch->swap();
    song.facts = watch->facts();
    song.step_ms = watch_step_ms;
    song.rows_module = [&watch] { return watch->heard(); };
    song.step = [&watch](const audio::StatusTap::Heard& heard) { return watch->step(heard.ticks); };
    bool released = true;
    code = player::play_live_song(song, live, host, err, &released);
    if (!released) (void)watch.release();  // the refill thread may still render through it
  }
  if (code == player::exit_no_device)
    std::fprintf(err, "fcplay: no sound device could be opened (--wav OUT.wav renders to a file)\n");
  return code;
}

}  // namespace

int run(const Options& o, std::FILE* err) {
  if (!o.out.empty() && !out_format_for(o.out)) {
    std::fprintf(err, "fcplay: --out %s: no format for this extension; known: %s\n", o.out.c_str(),
                 out_format_list().c_str());
    return exit_usage;
  }
  const std::optional<Output> output = settle_output(o, err);
  if (!output) return exit_usage;
  if (o.watch && !player::whole_tick_rate(output->rate)) {
    std::fprintf(err, "fcplay: --watch plays at rates of whole ticks (a multiple of 50 Hz, such "
                 "as 44100 or 48000), not %u Hz\n", output->rate);
    return exit_usage;
  }
  auto m = open_module(o, *output, err);
  if (!m) return exit_bad_module;
  if (o.info) return describe(o, *m, err);
  if (!o.wav.empty() || !o.out.empty()) return render(o, *m, err);
  return play(o, std::move(*m), err);
}

}  // namespace fcplay
