// fcbuild: compiles a song source into a module image.
//   fcbuild SOURCE -o OUT        write the module, print a summary
//   fcbuild SOURCE --check FILE  fail unless FILE holds exactly what SOURCE compiles to
// Errors are lines "file:line: message" (at most twenty, then a count of the rest); a source,
// include or --check file that cannot be read, and memory running out, each give one line. Every
// line is printable text (songc::printable). Exit code 1 for any of them.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <string>

#include "audio/channels.h"
#include "replayer/module_file.h"
#include "replayer/song_walk.h"
#include "songc/compiler.h"

namespace {

// "1 sample", "2 samples": a count with its noun.
std::string counted(int n, const char* one, const char* many = nullptr) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many ? many : std::string(one) + 's');
}

// The committed module's bytes, or one line saying why they cannot be had.
bool read_committed(const std::string& path, std::vector<std::uint8_t>& bytes) {
  const platform::WholeFile file = replayer::read_module_file(path.c_str());
  if (file.error == platform::FileError::none || file.error == platform::FileError::empty) {
    bytes = file.bytes;
    return true;
  }
  const bool has_reason = file.system_error != 0 &&
                          (file.error == platform::FileError::cannot_open ||
                           file.error == platform::FileError::cannot_read);
  std::cerr << songc::printable(path + ": cannot check against it: " +
                               (has_reason ? std::strerror(file.system_error)
                                           : replayer::file_error_reason(file.error)))
            << '\n';
  return false;
}

int run(const std::string& source, const std::string& output, const std::string& check,
        bool quiet) {
  const songc::CompileResult result = songc::compile_file(source);
  for (const std::string& e : result.errors) std::cerr << e << '\n';
  if (!result.errors.empty()) return 1;

  if (!output.empty()) {
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(result.image.data()),
              static_cast<std::streamsize>(result.image.size()));
    if (!out) {
      std::cerr << songc::printable(output + ": cannot write the module") << '\n';
      return 1;
    }
  }
  if (!check.empty()) {
    std::vector<std::uint8_t> committed;
    if (!read_committed(check, committed)) return 1;
    if (committed != result.image) {
      std::cerr << songc::printable(check + " is out of date: it differs from what " + source +
                                    " compiles to (rebuild with: fcbuild " + source + " -o " +
                                    check + ")")
                << '\n';
      return 1;
    }
  }
  if (!quiet) {
    const songc::SongReport& r = result.report;
    std::printf("%zu bytes: %s, %s, %s, %s, %s, %s, %u bytes of sample data\n",
                result.image.size(), counted(r.entries, "entry", "entries").c_str(),
                counted(r.patterns, "pattern").c_str(), counted(r.instruments, "instrument").c_str(),
                counted(r.freq_seqs, "frequency sequence").c_str(),
                counted(r.samples, "sample").c_str(), counted(r.waveforms, "waveform").c_str(),
                r.sample_bytes);
    std::printf("plays %.2f s before it returns to its first entry; notes per voice: %d %d %d %d\n",
                audio::ticks_to_seconds(r.ticks_to_wrap), r.notes[0], r.notes[1], r.notes[2],
                r.notes[3]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Compiles a song source into a module image"};
  app.set_version_flag("--version", "fcbuild " TUNNEL_INTRO_VERSION);
  app.footer(R"(Modes:
  fcbuild SOURCE -o OUT            compile SOURCE into the module OUT (nothing written on an error)
  fcbuild SOURCE --check MODULE    fail unless MODULE is what SOURCE compiles to

Exit codes: 0 compiled; 1 an error in the source, a file that cannot be read or written, or a
module that differs; 2 or more wrong arguments. fcbuild(1) and the language's guide fcs(5) say the rest.)");
  std::string source, output, check;
  bool quiet = false;
  app.add_option("source", source, "Song source file")->required();
  app.add_option("-o,--output", output, "Module file to write");
  app.add_option("--check", check, "Committed module file that must match the source");
  app.add_flag("-q,--quiet", quiet, "Print errors only");
  CLI11_PARSE(app, argc, argv);
  try {
    return run(source, output, check, quiet);
  } catch (const std::bad_alloc&) {
    std::fputs("fcbuild: out of memory\n", stderr);
    return 1;
  }
}
