// The movie's command-line arguments: the container by extension, the frame rate, the length in
// frames, and one-line reasons for what is refused.
#include <gtest/gtest.h>

#include <string>

#include "tools/intro_capture/movie_settings.h"

namespace {

using capture::Container;
using capture::MovieArguments;

// Letter case is ignored, and only the last extension counts, so "movie.mp4.part" is refused. A
// bare "mp4" has no dot and is a name, not an extension.
TEST(MovieRequest, ContainerFollowsTheExtension) {
  EXPECT_EQ(capture::container_for("a/b/movie.mp4"), Container::mp4);
  EXPECT_EQ(capture::container_for("MOVIE.MKV"), Container::mkv);
  for (const char* name : {"movie.avi", "movie", "mp4", "movie.mp4.part", "-"})
    EXPECT_FALSE(capture::container_for(name).has_value()) << name;
}

// The first request leaves fps at its default, so the 180 frames also pin that default at 60: 3 s
// x 60.
TEST(MovieRequest, FramesAreTheSecondsAtTheRate) {
  MovieArguments a;
  a.out = "m.mkv";
  a.seconds = 3;
  a.size = "640x480";
  std::string error;
  auto r = capture::movie_request(a, error);
  ASSERT_TRUE(r.has_value()) << error;
  EXPECT_EQ(r->frames, 180u);
  EXPECT_EQ(r->settings.container, Container::mkv);
  EXPECT_EQ(r->settings.width, 640);
  EXPECT_EQ(r->scaling, capture::Scaling::whole_factor);

  // The same arguments are reused, so the size stays 640x480 while rate, length and scaling
  // change.
  a.fps = 50;
  a.seconds = 0.51;  // 25.5 frames: to the nearest
  a.fit = true;
  r = capture::movie_request(a, error);
  ASSERT_TRUE(r.has_value()) << error;
  EXPECT_EQ(r->frames, 26u);
  EXPECT_EQ(r->scaling, capture::Scaling::fit);
  // The sound's length follows the rounded frame count, not the seconds asked for: 26 / 50 x
  // 44,100 = 22,932, where 0.51 s would give 22,491.
  EXPECT_EQ(capture::sound_samples_for(26, 50), 22'932u);  // 0.52 s
}

// Each row spoils one argument and keeps the others acceptable, so a refusal can only come from
// that one.
TEST(MovieRequest, RefusesWhatNoMovieCanBe) {
  const struct {
    const char* out;
    double seconds;
    const char* size;
    int fps;
  } cases[] = {
      {"m.avi", 1, "1920x1080", 60},  {"m.mp4", 0, "1920x1080", 60},
      {"m.mp4", 0.001, "1920x1080", 60},  // under half a frame
      {"m.mp4", -1, "1920x1080", 60}, {"m.mp4", 2e6, "1920x1080", 60},
      {"m.mp4", 1, "1919x1080", 60},  {"m.mp4", 1, "1920x1080", 0},
      {"m.mp4", 1, "1920x1080", 241},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a message left by an earlier refusal cannot satisfy the
    // check below.
    std::string error;
    EXPECT_FALSE(capture::movie_request({c.out, c.seconds, c.size, c.fps, false}, error))
        << c.out << " " << c.seconds << " " << c.size << " " << c.fps;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
