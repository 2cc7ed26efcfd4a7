// fc14_version: the version the library was built as, the project's one version number (set in
// the top-level CMakeLists.txt). Any thread.
#include "fc14/fc14.h"

const char* fc14_version(void) { return TUNNEL_INTRO_VERSION; }
