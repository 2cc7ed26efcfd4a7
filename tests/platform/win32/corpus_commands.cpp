// A Windows test program (built by the Windows build, run under Wine by fcplay_wine.sh): fcplay's
// own commands, as fcplay.exe runs them, for every module of a list in one process, since starting
// a Windows program under Wine costs far more than a render. For module number N of the list it
// writes N.json (--info --json), N.wav (--wav, --seconds 5), N.info.err and N.wav.err, and a line
// "N info-exit-code wav-exit-code" to codes.txt, all in OUT_DIR.
// Usage: corpus_commands.exe LIST OUT_DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/fcplay/commands.h"

namespace {

int run_into(const fcplay::Options& o, const std::string& out, const std::string& err) {
  if (std::freopen(out.c_str(), "wb", stdout) == nullptr) return -1;
  std::FILE* e = std::fopen(err.c_str(), "wb");
  if (e == nullptr) return -1;
  const int code = fcplay::run(o, e);
  std::fclose(e);
  std::fflush(stdout);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: corpus_commands.exe LIST OUT_DIR\n");
    return 2;
  }
  std::ifstream list(argv[1]);
  const std::string dir = argv[2];
  std::FILE* codes = std::fopen((dir + "/codes.txt").c_str(), "wb");
  if (!list || codes == nullptr) return 1;
  std::string module;
  for (int n = 0; std::getline(list, module); ++n) {
    const std::string base = dir + "/" + std::to_string(n);
    fcplay::Options info;
    info.module = module;
    info.info = info.json = true;
    const int info_code = run_into(info, base + ".json", base + ".info.err");
    fcplay::Options wav;
    wav.module = module;
    wav.wav = base + ".wav";
    wav.seconds = 5;
    const int wav_code = run_into(wav, base + ".stdout", base + ".wav.err");
    std::fprintf(codes, "%d %d %d\n", n, info_code, wav_code);
  }
  std::fclose(codes);
  return 0;
}
