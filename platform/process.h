// Ending the process: every thread ends with it, the audio refill thread included.
#pragma once

namespace platform {
[[noreturn]] void end_process(int exit_code);
}
