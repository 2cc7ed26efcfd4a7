// Skipping frames of the listening mixer (see listening_mixer.h). A tick passed by runs the hook
// and moves each channel with the exact mixer's closed form (mixer.h: pass_channel) at this
// output's step. What a render would also have left behind is each channel's staged stream: the
// samples behind its position, a ring-out after it stopped. Those come only from the last few
// ticks in which the channel sounded or rang out (every such tick moves it on by 2.5 samples or
// more, a paused tick keeps everything and a stopped one on a silent channel changes nothing), so
// the skip keeps each channel's registers as they stood at the start of its last ticks of that
// kind and stages those ticks for real at the end, as a render would, without mixing them. The
// seeking thread; no allocation.
#include <algorithm>
#include <array>

#include "audio/fixed_point.h"
#include "audio/listening_mixer.h"
#include "audio/listening_tick.h"
#include "audio/mixer.h"

namespace audio {

namespace {

// Ticks kept per channel: the kernel reads at most 41 samples behind the position, which 17
// ticks that move the channel on always pass; twice that and room for the paused ticks between
// them (each run of those kept as one).
constexpr std::uint32_t kept_ticks = 128;
// A ring-out lasts at most 18 ticks; after that a run of stopped ticks changes nothing.
constexpr std::uint32_t stopped_run_kept = 32;

struct KeptTick {
  MixChannel channel;  // as the tick found it, after the hook
  std::uint32_t frames;
};

// One channel's last ticks that change its staged stream, oldest first.
struct KeptTicks {
  std::array<KeptTick, kept_ticks> ticks;
  std::uint32_t next = 0;   // where the next one goes
  std::uint32_t count = 0;  // kept (at most kept_ticks)
  std::uint32_t stopped_run = 0;
  bool last_paused = false;

  void keep(const MixChannel& c, std::uint32_t frames, ChannelTick kind) {
    if (kind == ChannelTick::paused && last_paused) return;
    if (kind == ChannelTick::stopped && stopped_run == stopped_run_kept) return;
    last_paused = kind == ChannelTick::paused;
    stopped_run = kind == ChannelTick::stopped ? stopped_run + 1 : 0;
    ticks[next] = {c, frames};
    next = (next + 1) % kept_ticks;
    count = std::min(count + 1, kept_ticks);
  }
};

// A staged channel moved on by up to `frames` frames of its tick, as mixing them would.
void pass_staged(StagedChannel& s, std::uint32_t frames) {
  const std::uint32_t n = std::min(frames, s.frames);
  s.cursor += n * s.step;
  s.frames -= n;
}

// Stages the kept ticks in their order, each passed whole; the channel's own registers are left as
// the closed form put them.
void stage_kept(const ListeningMixer& m, const KeptTicks& kept, StagedChannel& s) {
  for (std::uint32_t i = 0; i < kept.count; ++i) {
    KeptTick t = kept.ticks[(kept.next + kept_ticks - kept.count + i) % kept_ticks];
    start_channel(m, t.channel, s, t.frames);
    pass_staged(s, t.frames);
  }
}

}  // namespace

void skip_listening(ListeningMixer& m, MixerState& mixer, std::uint64_t frames) {
  if (mixer.initialised == 0 || frames == 0) return;
  // The rest of a tick begun.
  const auto begun = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, m.tick_left));
  for (StagedChannel& s : m.channels) pass_staged(s, begun);
  m.tick_left -= begun;
  frames -= begun;

  std::array<KeptTicks, channel_count> kept;
  while (frames > 0 && frames >= next_tick_frames(m)) {
    count_tick(m);
    const std::uint32_t n = m.tick_left;
    if (mixer.frame_hook != nullptr) mixer.frame_hook(mixer.hook_context);
    for (int v = 0; v < channel_count; ++v) {
      MixChannel& c = mixer.channels[v];
      const MixChannel found = c;
      bool sounding = false;
      const ChannelTick kind = decide_channel(m, c, sounding);
      if (kind == ChannelTick::playing)
        pass_channel(c, fixed(c.step, c.step_frac), n);
      kept[v].keep(found, n, kind);
    }
    m.tick_left = 0;
    frames -= n;
  }
  for (int v = 0; v < channel_count; ++v) stage_kept(m, kept[v], m.channels[v]);

  // The tick the skip ends in, started as a render starts it.
  if (frames > 0) {
    start_tick(m, mixer);
    for (StagedChannel& s : m.channels) pass_staged(s, static_cast<std::uint32_t>(frames));
    m.tick_left -= static_cast<std::uint32_t>(frames);
  }
}

}  // namespace audio
