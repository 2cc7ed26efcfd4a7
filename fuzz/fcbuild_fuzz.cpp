// Compiles arbitrary text as song source. Every included file is the same input again, so the
// include path and its depth limit are fuzzed too. The compiler promises never to produce an
// image that the replayer's checks would refuse, so an accepted source must give such an image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "replayer/loader.h"
#include "tools/fcbuild/compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fcbuild::FileLoader load = [&text](const std::string&) -> std::optional<std::string> {
    return text;
  };
  const fcbuild::CompileResult result = fcbuild::compile_source(text, "fuzz.fcs", load);
  if (result.errors.empty() && replayer::check_module(result.image) != replayer::LoadError::none)
    std::abort();
  if (!result.errors.empty() && !result.image.empty()) std::abort();
  return 0;
}
