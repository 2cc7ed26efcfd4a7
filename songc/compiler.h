// The module compiler's entry point: song source text in, module image out, or a list of errors
// "file:line: message". Nothing is written when there is any error, and an image that the
// replayer's checks would refuse is never produced.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replayer/module_writer.h"
#include "songc/source.h"

namespace songc {

struct SongReport {
  int entries = 0, patterns = 0, instruments = 0, freq_seqs = 0, samples = 0, waveforms = 0;
  std::uint32_t sample_bytes = 0;   // sample and waveform data together
  std::uint64_t ticks_to_wrap = 0;  // ticks from the first row until the song returns to entry 0
  std::array<int, 4> notes{};       // note starts per voice in one pass of the song
};

struct CompileResult {
  std::vector<std::string> errors;  // listed in source order, then "and N more errors" if need be
  std::size_t unlisted_errors = 0;   // the N of that last line (0 without it)
  replayer::ModuleSpec spec;
  std::vector<std::uint8_t> image;  // empty when there are errors
  SongReport report;
  std::vector<std::string> files;  // compile_file: the source and each file it included, once
};

CompileResult compile_source(const std::string& text, const std::string& file,
                             const FileLoader& load);
// Reads the source at `path` and its includes from the file system.
CompileResult compile_file(const std::string& path);

}  // namespace songc
