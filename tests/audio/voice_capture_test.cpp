// The voices' capture: with one channel sounding, its voice holds exactly that channel's share at
// full pan (the sample times its gain, in output units) frame by frame under both mixers, the
// other voices hold silence, and a channel that switches off inside a tick leaves zeros after.
#include "audio/voice_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "audio/listening_mixer.h"
#include "audio/mixer.h"

namespace audio {
namespace {

constexpr std::int16_t level_100_at_63 = 9'761;  // (100 x 98 x 255 x 256) >> 16

struct Rig {
  MixerState mixer;
  ListeningMixer listening;
  std::vector<std::int16_t> points = std::vector<std::int16_t>(channel_count * capture_frames);
  VoiceCapture capture{points.data(), 0};
  alignas(8) std::int8_t level[65];

  Rig() {
    mixer_reset(mixer);
    mixer.initialised = 1;
    mixer.capture = &capture;
    capture_restart(capture, 0);
    std::memset(level, 100, sizeof level);
  }
  // Channel n alone plays the 64 bytes of constant 100, one byte a frame at 44,100 Hz, then
  // `repeat_bytes` of them again and again (under 3: it switches off).
  void play(int n, std::uint32_t repeat_bytes) {
    MixChannel& c = mixer.channels[n];
    c.start = c.play_start = level;
    c.play_length = 64;
    c.length = repeat_bytes;
    c.volume = 63;
    c.rate = platform::sound_rate;
    c.active = 1;
  }
  std::vector<std::int16_t> voice(int n, std::uint64_t end, std::size_t count) {
    std::vector<std::int16_t> out(count);
    capture_window(capture, n, end, out);
    return out;
  }
};

TEST(VoiceCapture, HoldsEachChannelsOwnShareUnderBothMixers) {
  for (const bool exact : {true, false}) {
    for (int n = 0; n < channel_count; ++n) {
      SCOPED_TRACE(testing::Message() << (exact ? "exact" : "linear") << ", channel " << n);
      auto rig = std::make_unique<Rig>();
      rig->play(n, 64);
      std::vector<std::uint8_t> bytes(3 * tick_bytes + 100);
      if (exact) {
        render_bytes(rig->mixer, bytes);
      } else {
        listening_reset(rig->listening, platform::sound_rate, Interpolation::linear);
        render_listening(rig->listening, rig->mixer, bytes);
      }
      const std::size_t frames = bytes.size() / 4;
      EXPECT_EQ(rig->capture.next, exact ? 4 * std::uint64_t{tick_frames} : frames);
      for (int v = 0; v < channel_count; ++v)
        EXPECT_EQ(rig->voice(v, frames, frames),
                  std::vector<std::int16_t>(frames, v == n ? level_100_at_63 : 0))
            << "voice " << v;
    }
  }
}

TEST(VoiceCapture, AChannelSwitchedOffLeavesSilenceForTheRestOfTheTick) {
  auto rig = std::make_unique<Rig>();
  rig->play(2, 2);
  std::vector<std::uint8_t> bytes(tick_bytes);
  render_bytes(rig->mixer, bytes);
  const auto played = rig->voice(2, tick_frames, tick_frames);
  for (int i = 0; i < tick_frames; ++i)
    ASSERT_EQ(played[i], i < 64 ? level_100_at_63 : 0) << "frame " << i;
}

}  // namespace
}  // namespace audio
