// The page's stand-in for the end of the process: every periodic timer stops, so no thread's
// pass runs again, and the page's audio closes for good. A page calls it once its program has
// ended (a reload starts it again). Main thread only.
#pragma once

namespace platform::web {

void end_page();

}  // namespace platform::web
