// Test support for the mixers: a mixer state whose frame hook runs a script of register writes
// by tick number, a listening mixer made for a rate, renders as 16-bit values, a channel trigger
// in the replayer's order of writes, and sample memory whose regions are told apart.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "audio/channels.h"
#include "audio/listening_mixer.h"

namespace audio {

using Script = std::function<void(MixerState&, int tick)>;

// A mixer state whose hook runs `script` with the tick's number.
struct Scripted {
  MixerState mixer;
  Script script;
  int ticks = 0;

  explicit Scripted(Script s) : script(std::move(s)) {
    mixer_reset(mixer);
    mixer.initialised = 1;
    mixer.frame_hook = [](void* self) {
      auto& x = *static_cast<Scripted*>(self);
      if (x.script) x.script(x.mixer, x.ticks);
      ++x.ticks;
    };
    mixer.hook_context = this;
  }
};

inline std::unique_ptr<ListeningMixer> listening(std::uint32_t rate,
                                                 Interpolation interpolation) {
  auto m = std::make_unique<ListeningMixer>();
  listening_reset(*m, rate, interpolation);
  return m;
}

// `frames` stereo frames as 16-bit values, left then right.
inline std::vector<std::int16_t> render(ListeningMixer& m, MixerState& mixer,
                                        std::size_t frames) {
  std::vector<std::uint8_t> bytes(frames * 4);
  render_listening(m, mixer, bytes);
  std::vector<std::int16_t> v(frames * 2);
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return v;
}

inline void start(MixerState& m, std::uint32_t channel, const std::int8_t* sample,
                  std::uint32_t words, const std::int8_t* repeat, std::uint32_t repeat_words,
                  std::uint32_t period, std::uint32_t volume) {
  select_channel(m, channel);
  set_channel_sample(m, sample);
  set_channel_length(m, words);
  set_channel_dma(m, 1);
  set_channel_sample(m, repeat);
  set_channel_length(m, repeat_words);
  set_channel_period(m, period);
  set_channel_volume(m, volume);
}

// Sample memory: a ramp, and a block of constant 127 whose regions are followed in memory by
// -128 (never the next region's bytes).
struct Memory {
  std::int8_t ramp[4'096];
  std::int8_t level[96];
  Memory() {
    for (int k = 0; k < 4'096; ++k) ramp[k] = static_cast<std::int8_t>((k * 37) % 251 - 125);
    std::memset(level, 127, sizeof level);
    level[32] = level[65] = -128;  // after the 32-byte region at 0 and the 32 at 33
  }
};
inline const Memory memory;

// One register write for channel `n` drawn from eight numbers `d`, d[0] % `kinds` picking it: a
// trigger of a short or long region of the ramp with a short repeat, a new region, a switch-off, a
// period from 64 to 3,424 or none, a volume or silence. The kinds past those six write nothing and
// give false (for the caller to give a meaning of its own, or none).
inline bool drawn_write(MixerState& m, std::uint32_t n, const std::uint32_t* d,
                        std::uint32_t kinds) {
  select_channel(m, n);
  const std::int8_t* r = memory.ramp + d[1] % 2'000;
  switch (d[0] % kinds) {
    case 0: case 1:
      start(m, n, r, 1 + d[2] % 600, r + d[3] % 64, 1 + d[4] % 40 * (d[5] % 3),
            64 + d[6] % 3'361, d[7] % 65);
      return true;
    case 2: set_channel_sample(m, r); set_channel_length(m, d[2] % 50); return true;
    case 3: set_channel_dma(m, 0); return true;
    case 4: set_channel_period(m, d[2] % 4 == 0 ? 0 : 64 + d[2] % 3'361); return true;
    case 5: set_channel_volume(m, d[2] % 3 == 0 ? 0 : d[2] % 65); return true;
    default: return false;
  }
}

}  // namespace audio
