// The listening mixer's figure, on short coherent spans: held one-cycle waveforms played smooth
// keep every component that is no harmonic of the tone at least 110 dB under its fundamental,
// at the highest note (where the read position's fraction matters most), reading at the source
// rate's pace and, at 22,050 Hz, with the kernel stretched; the exact and linear renders of the
// same notes do not (which shows that the measure sees the strays it is meant to catch). The
// whole table (every note and rate) is the benchmark-labelled tone_spectrum_floor.
#include <gtest/gtest.h>

#include "tools/tone_spectrum/held_note.h"
#include "tools/tone_spectrum/spectrum.h"

namespace tone_spectrum {
namespace {

using audio::Interpolation;

TEST(ToneSpectrum, SmoothKeepsEveryStray110DbUnderTheTone) {
  struct Case { Interpolation q; std::uint32_t rate; Tone tone; bool clean; };
  const Case cases[] = {
      {Interpolation::smooth, 48'000, {Wave::square, 8, b4}, true},
      {Interpolation::smooth, 44'100, {Wave::sine, 8, b4}, true},
      {Interpolation::smooth, 44'100, {Wave::square, 32, b4}, true},
      {Interpolation::smooth, 22'050, {Wave::square, 8, b4}, true},  // the stretched kernel
      {Interpolation::smooth, 22'050, {Wave::sine, 32, b4}, true},
      {Interpolation::linear, 48'000, {Wave::sine, 8, b4}, false},
      {Interpolation::exact, 44'100, {Wave::sine, 32, b4}, false},
  };
  constexpr double settle_s = 0.1, span_s = 0.25;
  for (const Case& k : cases) {
    const auto frames = coherent_frames(source_rate(k.tone.note), k.tone.cycle, k.rate, span_s);
    const auto skip = static_cast<std::size_t>(settle_s * k.rate);
    const auto pcm = render_song(held_note_module(k.tone), k.rate, k.q, skip + frames);
    const Figures f = measure(one_channel(pcm, 0, skip, frames), k.rate, fundamental_hz(k.tone),
                              k.tone.cycle);
    SCOPED_TRACE(testing::Message() << static_cast<int>(k.q) << " " << k.rate << " Hz "
                                    << wave_name(k.tone.wave) << " " << k.tone.cycle << " "
                                    << k.tone.note.name << ": " << f.stray.below_db << " dB at "
                                    << f.stray.at_hz << " Hz");
    if (k.clean) EXPECT_GE(f.stray.below_db, 110);
    else EXPECT_LT(f.stray.below_db, 70);
  }
}

}  // namespace
}  // namespace tone_spectrum
