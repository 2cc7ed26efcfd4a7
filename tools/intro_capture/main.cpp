// intro_capture: runs the intro's own start-up and frame loop with no window, no input and no
// sound device, and writes the back buffer as presented at frame N (frame 1 is the first
// presented) as a 640x480 RGB PNG, a series of frames into a folder, or the frames with the
// intro's sound as a movie (movie.h).
//   intro_capture --frame N --out FILE.png
//   intro_capture --frames A:B --dir DIR      (DIR/frame_00001.png ...)
//   intro_capture --video OUT.mp4|OUT.mkv --seconds S [--size WxH] [--fps F] [--fit]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "intro/frame_loop.h"
#include "platform/null/null_host.h"
#include "tools/options/decimal.h"
#include "tools/intro_capture/movie.h"
#include "tools/intro_capture/movie_settings.h"
#include "png_writer.h"

namespace {

// Turns the command line into one of three jobs: one picture, a numbered series or a movie. The
// arguments are checked before any frame is run; bad ones return 2, a failed write 1. A movie
// request is handed on whole to write_movie. For pictures the intro is started once and run frame
// by frame on the same state, and the frames in the wanted range are written as they come.
constexpr const char* usage =
    "usage: intro_capture --frame N --out FILE.png | --frames A:B --dir DIR | "
    "--video OUT.mp4|OUT.mkv --seconds S [--size WxH] [--fps F] [--fit]";
constexpr long long max_frame = 100'000'000;  // about 19 days of frames at 60 Hz

int usage_error(const std::string& reason) {
  std::fprintf(stderr, "intro_capture: %s; %s\n", reason.c_str(), usage);
  return 2;
}

// A:B, each side decimal digits (see tools/options/decimal.h).
bool parse_range(const std::string& text, long long& first, long long& last) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  const auto a = tool_options::parse_decimal(std::string_view(text).substr(0, colon));
  const auto b = tool_options::parse_decimal(std::string_view(text).substr(colon + 1));
  if (!a || !b) return false;
  // Past the last frame allowed is refused with the range, below.
  first = static_cast<long long>(std::min<std::uint64_t>(*a, max_frame + 1));
  last = static_cast<long long>(std::min<std::uint64_t>(*b, max_frame + 1));
  return true;
}

// Kept in static storage, not on main's stack. The movie path makes its own state instead.
intro::IntroState state;

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes frames of the intro, as it presents them, as 640x480 RGB PNG files, or "
               "the intro with its sound as a movie."};
  app.set_version_flag("--version", "intro_capture " TUNNEL_INTRO_VERSION);
  app.footer(R"(Modes:
  intro_capture --frame N --out FILE.png      one frame as a picture
  intro_capture --frames A:B --dir DIR        frames A to B as DIR/frame_nnnnn.png
  intro_capture --video OUT --seconds S       the intro with its sound as a movie (.mp4 or .mkv)

Exit codes: 0 written; 1 a file that could not be written or a movie that could not be encoded;
2 wrong arguments. The manual page intro_capture(1) says the rest.)");
  long long frame = 0;
  std::string out, range, dir;
  auto* frame_opt = app.add_option("--frame", frame, "frame to write (1 is the first presented)")
                        ->transform(tool_options::decimal(1, max_frame));
  auto* out_opt = app.add_option("--out", out, "PNG file for --frame");
  auto* range_opt = app.add_option("--frames", range, "first and last frame, A:B");
  auto* dir_opt = app.add_option("--dir", dir, "folder for --frames (made if missing)");
  capture::MovieArguments movie;
  const CLI::Option* movie_opts[] = {
      app.add_option("--video", movie.out, "movie file: .mp4 (H.264, AAC) or .mkv (lossless)"),
      app.add_option("--seconds", movie.seconds, "length of the movie"),
      app.add_option("--size", movie.size, "movie frame WxH, even sides (default 1920x1080)"),
      app.add_option("--fps", movie.fps, "frames a second, the display's rate (default 60)")
          ->transform(tool_options::decimal(1, capture::max_fps)),
      app.add_flag("--fit", movie.fit, "fill the height, nearest pixel, not a whole factor")};
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return usage_error(e.what());
  }

  long long first = 0, last = 0;
  const bool single = frame_opt->count() > 0 || out_opt->count() > 0;
  const bool series = range_opt->count() > 0 || dir_opt->count() > 0;
  if (std::any_of(std::begin(movie_opts), std::end(movie_opts),
                  [](const CLI::Option* o) { return o->count() > 0; })) {
    if (single || series) return usage_error("--video goes without --frame and --frames");
    if (movie_opts[0]->count() == 0 || movie_opts[1]->count() == 0)
      return usage_error("--video and --seconds go together");
    std::string reason;
    const std::optional<capture::MovieRequest> request = capture::movie_request(movie, reason);
    if (!request) return usage_error(reason);
    return capture::write_movie(*request);
  }
  if (single == series) return usage_error("give either --frame and --out or --frames and --dir");
  if (single) {
    if (frame_opt->count() == 0 || out_opt->count() == 0 || out.empty())
      return usage_error("--frame and --out go together");
    first = last = frame;
  } else {
    if (range_opt->count() == 0 || dir_opt->count() == 0 || dir.empty())
      return usage_error("--frames and --dir go together");
    if (!parse_range(range, first, last)) return usage_error("--frames takes A:B");
  }
  if (first < 1 || last < first || last > max_frame)
    return usage_error("frames run from 1 to " + std::to_string(max_frame) + ", first <= last");
  if (series) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      std::fprintf(stderr, "intro_capture: %s: %s\n", dir.c_str(), ec.message().c_str());
      return 1;
    }
  }

  platform::NullHost host;
  intro::start_up(host, state, nullptr);  // no music: no sound device is opened
  for (long long n = 1; n <= last; ++n) {
    intro::run_frame(host, state);
    if (n < first) continue;
    std::string path = out;
    if (series) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%05lld.png", n);
      path = (std::filesystem::path(dir) / name).string();
    }
    std::string error;
    if (!capture::write_png(path, state.canvas.screen.data(), state.canvas.order,
                            canvas::screen_width, canvas::screen_height, error)) {
      std::fprintf(stderr, "intro_capture: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
