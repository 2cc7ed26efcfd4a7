// The composing page's compiler: the program of its worker (site/compile-worker.js), off the
// thread that draws the page and refills its sound, so that no compile of a large source holds
// either. The worker hands over the song's files (the source and the files it includes, by name)
// as they change; a compile gives the module image, or the compiler's errors in source order and
// the count of those not listed. The worker's thread only.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/utf8_path.h"
#include "songc/compiler.h"

namespace {

std::map<std::string, std::string> files;  // the song's files by name, as the page gave them
std::string incoming;                      // the text of the file being handed over
songc::CompileResult compiled;             // of the last compile

}  // namespace

extern "C" {

// Room for the worker to copy a file into, before compile_put_file: its name, a zero byte, then its
// text (UTF-8).
EMSCRIPTEN_KEEPALIVE char* compile_text_buffer(std::uint32_t size) {
  incoming.assign(size, '\0');
  return incoming.data();
}

// The file in the buffer replaces the one of its name (the source is "song.fcs").
EMSCRIPTEN_KEEPALIVE void compile_put_file() {
  const std::size_t end = incoming.find('\0');
  if (end == std::string::npos) return;
  files[incoming.substr(0, end)] = incoming.substr(end + 1);
  incoming = std::string();
}

// Compiles "song.fcs" with the files given: the number of error lines (0: the image is ready).
EMSCRIPTEN_KEEPALIVE int compile_song() {
  const auto load = [](const std::string& name, std::string& why) -> std::optional<std::string> {
    const auto it = files.find(platform::utf8_name(platform::utf8_path(name).lexically_normal()));
    if (it != files.end()) return it->second;
    why = "the page has no such file";
    return std::nullopt;
  };
  compiled = songc::compile_source(files["song.fcs"], "song.fcs", load);
  return static_cast<int>(compiled.errors.size());
}

// The error lines of the last compile, the last one "and N more errors" when N is not 0.
EMSCRIPTEN_KEEPALIVE const char* compile_error(int index) {
  return index >= 0 && static_cast<std::size_t>(index) < compiled.errors.size()
             ? compiled.errors[index].c_str()
             : "";
}
EMSCRIPTEN_KEEPALIVE std::uint32_t compile_unlisted() {
  return static_cast<std::uint32_t>(compiled.unlisted_errors);
}

// The module of the last compile: its bytes and their count (0 when it had errors).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* compile_image() { return compiled.image.data(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t compile_image_bytes() {
  return static_cast<std::uint32_t>(compiled.image.size());
}

}  // extern "C"
