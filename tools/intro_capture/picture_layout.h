// A movie frame's size (--size WxH, checked against the sizes a movie may have) and where the
// intro's 640x480 picture goes inside it: scaled by the largest whole factor that fits, or to the
// largest 4:3 area that fits (--fit), centred on black (to the even pixel below). Pure
// arithmetic; main thread only.
#pragma once
#include <string>

namespace capture {

constexpr int min_movie_width = 640, min_movie_height = 480;
constexpr int max_movie_width = 7680, max_movie_height = 4320;

enum class Scaling {
  whole_factor,  // each source pixel a square of s x s movie pixels, the largest s that fits
  fit,           // the largest 4:3 area that fits, nearest source pixel per movie pixel
};

struct PictureLayout {
  int width = 0, height = 0;  // the movie frame
  int picture_x = 0, picture_y = 0, picture_width = 0, picture_height = 0;  // inside it
};

// Reads "WxH": even sides from 640x480 up to 7680x4320. False with a one-line reason otherwise.
bool parse_movie_size(const std::string& text, int& width, int& height, std::string& error);

// The picture's place in a checked movie size.
PictureLayout layout_picture(int width, int height, Scaling scaling);

}  // namespace capture
