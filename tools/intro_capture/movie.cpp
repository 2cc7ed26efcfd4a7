// The movie's frame loop, its part file and its stop signals (see movie.h). After frame k the
// sound has been written up to the frame's end, k / fps s, so both streams advance together and
// only one frame and one frame's sound are held at a time, whatever the movie's length.
#include "tools/intro_capture/movie.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "intro/frame_loop.h"
#include "platform/null/null_host.h"
#include "tools/intro_capture/frame_scaler.h"
#include "tools/intro_capture/intro_sound.h"
#include "tools/intro_capture/movie_file.h"
#include "tools/intro_capture/progress_line.h"
#include "platform/part_file.h"

namespace capture {

namespace {

volatile std::sig_atomic_t stop_signal = 0;

extern "C" void ask_to_stop(int signal) { stop_signal = signal; }

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Catches the stop signals while the movie is written, so that the loop can end cleanly.
class StopSignals {
 public:
  StopSignals() {
    struct sigaction action {};
    action.sa_handler = ask_to_stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(stop_signals); ++i)
      sigaction(stop_signals[i], &action, &previous_[i]);
  }
  ~StopSignals() {
    for (std::size_t i = 0; i < std::size(stop_signals); ++i)
      sigaction(stop_signals[i], &previous_[i], nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction previous_[std::size(stop_signals)] {};
};

// The frames and the sound, written into `file`. False with a reason, or false with no reason
// when a stop signal came.
bool write_frames(const MovieRequest& r, MovieFile& file, std::string& error) {
  platform::NullHost host;
  const auto state = std::make_unique<intro::IntroState>();
  intro::start_up(host, *state, nullptr);  // the sound comes from IntroSound instead
  FrameScaler scaler(layout_picture(r.settings.width, r.settings.height, r.scaling));
  IntroSound sound;
  const std::uint64_t samples = sound_samples_for(r.frames, r.settings.fps);
  std::vector<std::uint8_t> pcm(
      static_cast<std::size_t>(sound_rate / r.settings.fps + 1) * sound_sample_bytes);
  std::uint64_t samples_written = 0;
  ProgressLine progress(r.frames);

  for (std::uint64_t k = 1; k <= r.frames; ++k) {
    if (stop_signal != 0) return false;
    intro::run_frame(host, *state);
    std::uint8_t* pixels = file.frame_pixels();
    if (pixels == nullptr) {
      error = "out of memory";
      return false;
    }
    scaler.scale(state->canvas.screen.data(), state->canvas.order, pixels, file.stride());
    if (!file.write_frame(error)) return false;

    const std::uint64_t until = samples * k / r.frames;
    const std::span<std::uint8_t> part(
        pcm.data(), static_cast<std::size_t>(until - samples_written) * sound_sample_bytes);
    sound.read(part);
    if (!file.write_sound(part, error)) return false;
    samples_written = until;
    progress.show(k);
  }
  return file.finish(error);
}

}  // namespace

int write_movie(const MovieRequest& r) {
  const std::filesystem::path out(r.out);
  std::error_code ec;
  if (std::filesystem::is_directory(out, ec)) {
    std::fprintf(stderr, "intro_capture: %s: Is a directory\n", r.out.c_str());
    return 1;
  }
  std::string error;
  bool done = false;
  {
    const StopSignals signals;
    platform::PartFile part(r.out);  // removed again unless it is put in place
    auto file = std::make_unique<MovieFile>();
    done = file->open(part.path(), r.settings, error) && write_frames(r, *file, error);
    file.reset();  // closes the file before it is renamed or removed
    if (done && !part.commit(error)) done = false;
  }
  if (done) return 0;
  if (stop_signal != 0) {
    std::fprintf(stderr, "intro_capture: stopped; %s not written\n", r.out.c_str());
    std::signal(stop_signal, SIG_DFL);
    std::raise(stop_signal);
  }
  std::fprintf(stderr, "intro_capture: %s: %s\n", r.out.c_str(), error.c_str());
  return 1;
}

}  // namespace capture
