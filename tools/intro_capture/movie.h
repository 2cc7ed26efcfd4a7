// Writing the intro as a movie: its own start-up and frames with no window, each frame scaled and
// encoded as it is made, with the intro's sound beside it, into a temporary file beside OUT that
// takes OUT's name only once it is complete. Main thread.
#pragma once

#include "tools/intro_capture/movie_settings.h"

namespace capture {

// Writes the movie. 0 when OUT is complete; 1 after a one-line error naming OUT, with nothing left
// under OUT's name. Ctrl-C (or SIGTERM, SIGHUP) stops it the same way and then ends the process
// by that signal.
int write_movie(const MovieRequest& request);

}  // namespace capture
