// The page's end (see page_process.h): the interval timers and the audio context, in that order,
// so that no refill runs against a closed device. Main thread only.
#include "platform/web/page_process.h"

#include "platform/web/page_imports.h"

namespace platform::web {

void end_page() {
  web_timers_end();
  web_sound_end();
}

}  // namespace platform::web
