// The intro's entry point on the desktop host: the start-up, the frame loop until Escape or the
// left button, then the shutdown, which releases the window and ends the process with exit code
// 0 while the music still plays; with no display to open the window on, or too little memory for
// the start-up, one line on stderr and exit code 1.
#include <cstdio>
#include <new>

#include "intro/frame_loop.h"
#include "intro/music.h"
#include "intro/run_stats.h"
#include "platform/desktop/desktop_host.h"

namespace {

intro::IntroState state;

}  // namespace

int main() {
  platform::DesktopHost host("intro");
  try {
    intro::start_up(host, state, intro::start_music);
    intro::RunStats stats;
    do {
      stats.frame_presented();
    } while (!intro::run_frame(host, state));
    stats.write(intro::music_late_refills());
  } catch (const std::bad_alloc&) {
    // Only the start-up allocates; with too little memory for its tables there is no show.
    std::fputs("intro: out of memory\n", stderr);
    host.end_process(1);
  }
  intro::shut_down(host);
}
