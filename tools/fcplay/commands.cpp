// The --wav command: read and check the module, render it offline, write the WAV file.
#include "tools/fcplay/commands.h"

#include <memory>

#include "tools/fcplay/render.h"
#include "tools/fcplay/wav_writer.h"

namespace fcplay {

int render_wav(const Options& o, std::FILE* err) {
  std::string error;
  const auto image = read_module_file(o.module, error);
  if (!image) {
    std::fprintf(err, "fcplay: %s: %s\n", o.module.c_str(), error.c_str());
    return exit_bad_module;
  }
  if (const auto e = replayer::check_module(*image); e != replayer::LoadError::none) {
    std::fprintf(err, "fcplay: %s: %s\n", o.module.c_str(), replayer::load_error_text(e));
    return exit_bad_module;
  }
  const std::uint64_t samples = samples_for_seconds(o.seconds);
  if (samples * wav_frame_bytes > wav_max_data_bytes) {
    std::fprintf(err, "fcplay: --seconds %g is more than one WAV file can hold\n", o.seconds);
    return exit_output_failed;
  }
  WavWriter wav;
  if (!wav.open(o.wav, static_cast<std::uint32_t>(samples * wav_frame_bytes))) {
    std::fprintf(err, "fcplay: %s\n", wav.error().c_str());
    return exit_output_failed;
  }
  static replayer::Player player;  // the one player of this process
  render_module(player, *image, samples,
                [&](std::span<const std::uint8_t> pcm) { return wav.write(pcm); });
  if (!wav.close()) {
    std::fprintf(err, "fcplay: %s\n", wav.error().c_str());
    return exit_output_failed;
  }
  return exit_ok;
}

int run(const Options& o, std::FILE* err) {
  if (o.wav.empty()) {
    std::fprintf(err, "fcplay: nothing to do: give --wav OUT.wav to render the module\n");
    return exit_output_failed;
  }
  return render_wav(o, err);
}

}  // namespace fcplay
