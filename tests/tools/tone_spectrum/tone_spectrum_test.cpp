// The listening mixer's figure, on a short render: held one-cycle waveforms (a sine and a 50 %
// pulse, at C-3 and B-4) played smooth keep every component that is not one of the waveform's
// harmonics 1 to 16 at least 60 dB under the fundamental; the exact and linear renders of the
// same notes do not (which shows that the measure sees the images it is meant to catch).
#include <gtest/gtest.h>

#include "tools/tone_spectrum/held_note.h"
#include "tools/tone_spectrum/spectrum.h"

namespace tone_spectrum {
namespace {

using audio::Interpolation;

TEST(ToneSpectrum, SmoothKeepsStrayComponents60DbUnderTheFundamental) {
  struct Case { Interpolation q; std::uint32_t rate; Note note; Wave wave; bool clean; };
  const Case cases[] = {
      {Interpolation::smooth, 48'000, c3, Wave::sine, true},
      {Interpolation::smooth, 48'000, c3, Wave::pulse, true},
      {Interpolation::smooth, 48'000, b4, Wave::sine, true},
      {Interpolation::smooth, 48'000, b4, Wave::pulse, true},
      {Interpolation::smooth, 22'050, b4, Wave::pulse, true},  // the stretched kernel
      {Interpolation::smooth, 192'000, c3, Wave::pulse, true},
      {Interpolation::linear, 48'000, c3, Wave::pulse, false},
      {Interpolation::exact, 44'100, b4, Wave::sine, false},
  };
  constexpr double settle_s = 0.05, span_s = 0.25;
  for (const Case& k : cases) {
    const auto pcm = render_song(held_note_module(k.wave, k.note), k.rate, k.q,
                                 static_cast<std::size_t>((settle_s + span_s) * k.rate));
    const auto left = one_channel(pcm, 0, static_cast<std::size_t>(settle_s * k.rate),
                                  static_cast<std::size_t>(span_s * k.rate));
    // The window's main lobe spans about 4.6 bins (of 4 Hz) on each side of a component.
    const Stray s = strongest_stray(left, k.rate, fundamental_hz(k.note), 16, 6 / span_s);
    SCOPED_TRACE(testing::Message() << static_cast<int>(k.q) << " " << k.rate << " Hz "
                                    << k.note.name << " " << wave_name(k.wave) << ": "
                                    << s.below_db << " dB at " << s.at_hz << " Hz");
    if (k.clean) EXPECT_GE(s.below_db, 60);
    else EXPECT_LT(s.below_db, 40);
  }
}

}  // namespace
}  // namespace tone_spectrum
