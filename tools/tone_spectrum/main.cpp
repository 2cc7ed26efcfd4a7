// tone_spectrum: measures how clean each interpolation plays a held one-cycle waveform. For a sine
// and a 50 % pulse held at C-3 and at B-4 it renders the test module with the exact mixer at
// 44,100 Hz and with the listening mixer (linear and smooth) at the chosen rate, windows one
// second of the held note (Kaiser, beta 14) and prints how far the strongest component that is
// not one of the waveform's harmonics 1 to 16 lies below the fundamental, as a Markdown table.
// With --write DIR it also writes the four test modules there (for fcplay and a spectrogram).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/tone_spectrum/held_note.h"
#include "tools/tone_spectrum/spectrum.h"

namespace {

using audio::Interpolation;
using namespace tone_spectrum;

constexpr int harmonics = 16;       // 32 samples a cycle hold no more
constexpr double guard_hz = 8;      // the window's main lobe is about 4.6 bins wide each side
constexpr double settle_s = 0.1;    // the note's start is left out

struct Mode {
  const char* name;
  Interpolation interpolation;
  bool exact_rate;
};

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f.flush());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Measures the stray components of held one-cycle waveforms in each interpolation.",
               "tone_spectrum"};
  std::uint32_t rate = 48'000;
  double seconds = 1;
  std::string dir;
  app.add_option("--rate", rate, "Output rate of the linear and smooth renders")
      ->check(CLI::Range(audio::min_listening_rate, audio::max_listening_rate))
      ->capture_default_str();
  app.add_option("--seconds", seconds, "Length of the span measured")
      ->check(CLI::Range(0.05, 30.0))
      ->capture_default_str();
  app.add_option("--write", dir, "Also write the test modules into this folder");
  CLI11_PARSE(app, argc, argv);

  const Mode modes[] = {{"exact", Interpolation::exact, true},
                        {"linear", Interpolation::linear, false},
                        {"smooth", Interpolation::smooth, false}};
  std::printf("| Interpolation | Rate (Hz) | Note | Waveform | Strongest stray component |\n");
  std::printf("|---|---|---|---|---|\n");
  for (const Mode& mode : modes) {
    const std::uint32_t r = mode.exact_rate ? 44'100 : rate;
    for (const Note note : {c3, b4}) {
      for (const Wave wave : {Wave::sine, Wave::pulse}) {
        const auto image = held_note_module(wave, note);
        const auto frames = static_cast<std::size_t>((settle_s + seconds) * r);
        const auto pcm = render_song(image, r, mode.interpolation, frames);
        const auto left = one_channel(pcm, 0, static_cast<std::size_t>(settle_s * r),
                                      static_cast<std::size_t>(seconds * r));
        const Stray s = strongest_stray(left, r, fundamental_hz(note), harmonics, guard_hz);
        std::printf("| %s | %u | %s | %s | %.1f dB below (at %.0f Hz) |\n", mode.name, r,
                    std::string(note.name).c_str(), std::string(wave_name(wave)).c_str(),
                    s.below_db, s.at_hz);
        if (!dir.empty() && mode.interpolation == Interpolation::exact) {
          const std::string path = dir + "/" + std::string(wave_name(wave)) + "-" +
                                   std::string(note.name) + ".fc14";
          if (!write_file(path, image)) {
            std::fprintf(stderr, "tone_spectrum: cannot write %s\n", path.c_str());
            return 1;
          }
        }
      }
    }
  }
  return 0;
}
