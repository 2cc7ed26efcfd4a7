// The null host's end (see null_host.h): the process ends at once, without running static
// destructors while another thread may still use what they would destroy.
#include "platform/null/null_host.h"

#include <cstdlib>

namespace platform {

void NullHost::end_process(int exit_code) { std::_Exit(exit_code); }

}  // namespace platform
