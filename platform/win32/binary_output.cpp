// Standard output in binary mode from the start, as on every other system: a WAV render or JSON
// sent there must not have its line ends rewritten. Linked into fcplay.exe by the Windows build.
#include <fcntl.h>
#include <io.h>
#include <cstdio>

namespace {

const int binary_stdout = _setmode(_fileno(stdout), _O_BINARY);

}  // namespace
