// The intro's entry point on the desktop host: the start-up, the frame loop until Escape or the
// left button, then the shutdown, which releases the window and ends the process with exit code
// 0 while the music still plays; with no display to open the window on, one line on stderr and
// exit code 1.
#include "intro/frame_loop.h"
#include "intro/music.h"
#include "intro/run_stats.h"
#include "platform/desktop/desktop_host.h"

namespace {

intro::IntroState state;

}  // namespace

int main() {
  platform::DesktopHost host("intro");
  intro::start_up(host, state, intro::start_music);
  intro::RunStats stats;
  do {
    stats.frame_presented();
  } while (!intro::run_frame(host, state));
  stats.write(intro::music_late_refills());
  intro::shut_down(host);
}
