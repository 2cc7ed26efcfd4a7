// Compiles arbitrary text as song source. An included file is the same input again under the name
// it is included by, so the include path and its limits are fuzzed too (a name read before, or one
// being read, is refused without loading it): the first eight includes (as deep as the reader
// goes) read the input, later ones an empty file, which still counts towards the reader's limit
// on included files but keeps the work per input near its size (up to 64 full copies would
// otherwise be compiled). The compiler promises never to produce an image that the replayer's
// checks would refuse, so an accepted source must give such an image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "replayer/loader.h"
#include "songc/compiler.h"

namespace {

constexpr int full_includes = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int includes = 0;
  const songc::FileLoader load = [&](const std::string&,
                                     std::string&) -> std::optional<std::string> {
    return ++includes <= full_includes ? text : std::string();
  };
  const songc::CompileResult result = songc::compile_source(text, "fuzz.fcs", load);
  if (result.errors.empty() && replayer::check_module(result.image) != replayer::LoadError::none)
    std::abort();
  if (!result.errors.empty() && !result.image.empty()) std::abort();
  return 0;
}
