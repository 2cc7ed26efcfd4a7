// tone_spectrum: measures how clean the listening mixer plays held one-cycle waveforms, beside
// the same bytes resampled by well-kept libraries. For a sine and a square of 8 and 32 samples
// held at C-1, C-3 and B-4, at each output rate, it renders the test module smooth and linear,
// windows a coherent span of at least --seconds of the held note (Kaiser, beta 20; the first
// 0.1 s left out) and prints, as a Markdown table, how far the strongest component that is no
// harmonic of the tone lies below its fundamental; for smooth also where it lies and how far
// the strongest image of the waveform (a harmonic above half its samples) lies below. The
// anchors (libsamplerate's best sinc, soxr's very high quality), where built in, resample the
// cycle's bytes at our level, rounded to 16 bits and, for soxr, also unrounded.
// --check DB exits with 1 when a smooth figure lies under DB; --write DIR writes the modules.
#include <CLI/CLI.hpp>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "tools/tone_spectrum/anchors.h"
#include "tools/tone_spectrum/held_note.h"
#include "tools/tone_spectrum/spectrum.h"

namespace {

using audio::Interpolation;
using namespace tone_spectrum;

constexpr double settle_s = 0.1;  // the note's start is left out

struct Case {
  Tone tone;
  std::uint32_t rate;
};

struct Row {
  Figures smooth, linear;
  std::optional<double> anchors[2], soxr_unrounded;
};

std::string tone_name(const Tone& t) {
  return std::string(wave_name(t.wave)) + "-" + std::to_string(t.cycle) + "-" +
         std::string(t.note.name);
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f.flush());
}

Figures ours(const Case& c, Interpolation q, std::size_t frames) {
  const auto skip = static_cast<std::size_t>(settle_s * c.rate);
  const auto pcm = render_song(held_note_module(c.tone), c.rate, q, skip + frames);
  return measure(one_channel(pcm, 0, skip, frames), c.rate, fundamental_hz(c.tone), c.tone.cycle);
}

Row measure_case(const Case& c, double seconds, bool anchors) {
  const std::size_t frames = coherent_frames(source_rate(c.tone.note), c.tone.cycle, c.rate, seconds);
  Row row{ours(c, Interpolation::smooth, frames), ours(c, Interpolation::linear, frames), {}, {}};
  if (!anchors) return row;
  const auto skip = static_cast<std::size_t>(settle_s * c.rate);
  for (const Anchor a : {Anchor::libsamplerate, Anchor::soxr}) {
    const auto out = anchor_render(a, c.tone, c.rate, skip + frames);
    if (!out) continue;
    const std::vector<double> span(out->begin() + static_cast<std::ptrdiff_t>(skip), out->end());
    const double f0 = fundamental_hz(c.tone);
    row.anchors[static_cast<int>(a)] =
        measure(rounded_to_16_bits(span), c.rate, f0, c.tone.cycle).stray.below_db;
    if (a == Anchor::soxr) row.soxr_unrounded = measure(span, c.rate, f0, c.tone.cycle).stray.below_db;
  }
  return row;
}

std::string db(const std::optional<double>& v) {
  char s[32];
  if (!v || std::isinf(*v)) return "-";
  std::snprintf(s, sizeof s, "%.1f", *v);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Measures the stray components of held one-cycle waveforms, beside the anchors.",
               "tone_spectrum"};
  std::vector<std::uint32_t> rates = {22'050, 44'100, 48'000, 96'000};
  double seconds = 8;
  double check = 0;
  bool smooth_only = false;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::string dir;
  app.add_option("--rates", rates, "Output rates measured")
      ->check(CLI::Range(audio::min_listening_rate, audio::max_listening_rate))
      ->capture_default_str();
  app.add_option("--seconds", seconds, "Shortest span measured (a coherent span is chosen)")
      ->check(CLI::Range(0.05, 60.0))
      ->capture_default_str();
  app.add_option("--check", check, "Exit with 1 when a smooth figure lies under this many dB");
  app.add_flag("--smooth-only", smooth_only, "Measure smooth alone (no linear, no anchors)");
  app.add_option("--jobs", jobs, "Cases measured at once")->check(CLI::Range(1u, 64u));
  app.add_option("--write", dir, "Also write the test modules into this folder");
  CLI11_PARSE(app, argc, argv);

  std::vector<Case> cases;
  for (const Wave wave : {Wave::sine, Wave::square})
    for (const std::uint32_t cycle : {8u, 32u})
      for (const Note note : {c1, c3, b4}) {
        const Tone tone{wave, cycle, note};
        if (!dir.empty() && !write_file(dir + "/" + tone_name(tone) + ".fc14", held_note_module(tone))) {
          std::fprintf(stderr, "tone_spectrum: cannot write into %s\n", dir.c_str());
          return 1;
        }
        for (const std::uint32_t rate : rates) cases.push_back({tone, rate});
      }

  std::vector<Row> rows(cases.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned j = 0; j < std::min<std::size_t>(jobs, cases.size()); ++j)
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < cases.size();)
        rows[i] = measure_case(cases[i], seconds, !smooth_only);
    });
  for (std::thread& w : workers) w.join();

  std::printf("| Tone | Cycle | Note | Rate (Hz) | smooth | (at Hz) | smooth's images | linear |");
  std::printf(" libsamplerate best | soxr VHQ | soxr VHQ unrounded |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  double worst = 1e9;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Row& r = rows[i];
    worst = std::min(worst, r.smooth.stray.below_db);
    std::printf("| %s | %u | %s | %u | %.1f | %.1f | %s | %s | %s | %s | %s |\n",
                std::string(wave_name(c.tone.wave)).c_str(), c.tone.cycle,
                std::string(c.tone.note.name).c_str(), c.rate, r.smooth.stray.below_db,
                r.smooth.stray.at_hz, db(r.smooth.image.below_db).c_str(),
                smooth_only ? "-" : db(r.linear.stray.below_db).c_str(), db(r.anchors[0]).c_str(),
                db(r.anchors[1]).c_str(), db(r.soxr_unrounded).c_str());
  }
  std::printf("\nsmooth: every stray at least %.1f dB below the fundamental\n", worst);
  if (worst < check) {
    std::fprintf(stderr, "tone_spectrum: smooth lies under %.1f dB\n", check);
    return 1;
  }
  return 0;
}
