// Live playback (see live_player.h). The tap wraps the player's frame hook on the refill thread:
// it counts frames, ticks the replayer, ends the song after the requested ticks by switching the
// four channels off, and stores a packed snapshot of each frame (entry, row, speed, voice levels)
// in a small ring of atomics indexed by frame, which the main thread reads by play position.
#include "tools/fcplay/live_player.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <limits>

#include "audio/mixer.h"
#include "replayer/loader.h"
#include "replayer/player.h"
#include "replayer/sequencer.h"
#include "replayer/song_walk.h"
#include "tools/fcplay/render.h"
#include "tools/fcplay/status_line.h"
#include "tools/fcplay/terminal.h"

namespace fcplay {

namespace {

constexpr int status_interval_ms = 100;
// Snapshots kept: 1.28 s of frames, far more than the 400 ms the ring runs ahead of the device.
constexpr std::uint64_t snapshot_frames = 64;
constexpr std::uint64_t never = std::numeric_limits<std::uint64_t>::max();

struct LiveTap {
  replayer::Player* player = nullptr;
  bool bounded = false;
  std::uint64_t stop_ticks = 0;
  int stereo = 100;
  // Refill thread (and the prefill before it) only.
  std::uint64_t frames = 0;
  std::uint64_t song_ticks = 0;
  // Published to the main thread.
  std::atomic<std::uint64_t> first_song_frame{never};  // frame of the song's first tick
  std::atomic<std::uint64_t> end_frame{never};         // first frame after the last tick
  std::atomic<std::uint64_t> snapshots[snapshot_frames] = {};
};

// entry (16 bits) | row (8) | speed (8) | four levels (8 each).
std::uint64_t pack(const replayer::Player& p) {
  const replayer::ReplayerState& s = p.replayer;
  const std::uint32_t row_pos = s.voices[0].row_pos;
  std::uint64_t v = (s.song_pos & 0xFFFFu) | (std::uint64_t{row_pos >= 2 ? (row_pos - 2) / 2 : 0} << 16) |
                    (std::uint64_t{s.speed} << 24);
  for (int c = 0; c < audio::channel_count; ++c) {
    const audio::MixChannel& ch = p.mixer.channels[c];
    const std::uint64_t level = ch.active != 0 ? ch.volume & 0xFF : 0;
    v |= level << (32 + 8 * c);
  }
  return v;
}

void live_hook(void* context) {
  LiveTap& t = *static_cast<LiveTap*>(context);
  replayer::Player& p = *t.player;
  const std::uint64_t frame = t.frames++;
  const bool playing =
      std::atomic_ref<std::uint32_t>(p.replayer.playing).load(std::memory_order_acquire) != 0;
  if (playing) {
    if (t.bounded && t.song_ticks >= t.stop_ticks) {
      if (t.song_ticks == t.stop_ticks) {
        for (std::uint32_t c = 0; c < audio::channel_count; ++c) {
          audio::select_channel(p.mixer, c);
          audio::set_channel_dma(p.mixer, 0);
        }
        t.end_frame.store(frame, std::memory_order_release);
        ++t.song_ticks;  // marks the end as done
      }
    } else {
      if (t.song_ticks == 0) t.first_song_frame.store(frame, std::memory_order_release);
      replayer::replay_tick(p.replayer, p.mixer);
      ++t.song_ticks;
    }
  }
  t.snapshots[frame % snapshot_frames].store(pack(p), std::memory_order_release);
}

// The render callback when the stereo image is narrowed: the same half, blended before the copy.
void blended_half(void* context) {
  LiveTap& t = *static_cast<LiveTap*>(context);
  audio::MixerState& mixer = t.player->mixer;
  audio::render_half(mixer, nullptr);
  blend_stereo({mixer.half_buffer, audio::half_bytes}, t.stereo);
  audio::write_half(t.player->output, mixer.half_buffer);
}

// The sound libraries underneath report a missing device on standard error in many lines of
// their own; fcplay says it in one, so their output is dropped while the device is opened.
void open_quietly(replayer::Player& player, audio::SoundBackend& backend) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
  replayer::player_open(player, backend, nullptr);
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
}

StatusInfo status_of(const LiveTap& t, std::uint32_t entries, std::uint64_t heard_frame,
                     const LiveOptions& o) {
  const std::uint64_t v = t.snapshots[heard_frame % snapshot_frames].load(std::memory_order_acquire);
  StatusInfo s;
  s.entries = entries;
  s.entry = static_cast<std::uint32_t>(v & 0xFFFF);
  s.row = static_cast<std::uint32_t>((v >> 16) & 0xFF);
  s.speed = static_cast<std::uint32_t>((v >> 24) & 0xFF);
  for (int c = 0; c < 4; ++c) s.levels[c] = static_cast<std::uint8_t>(v >> (32 + 8 * c));
  const std::uint64_t first = t.first_song_frame.load(std::memory_order_acquire);
  if (first == never || heard_frame < first) {
    s.entry = o.from;  // the lead-in: nothing played yet
    s.row = 0;
    s.elapsed_ticks = 0;
  } else {
    s.elapsed_ticks = heard_frame - first;
  }
  s.length_ticks = o.length_ticks;
  return s;
}

}  // namespace

int play_live(std::span<const std::uint8_t> image, const LiveOptions& o,
              audio::SoundBackend& backend, std::FILE* err) {
  static replayer::Player player;  // the one live player of this process
  static LiveTap tap;
  open_quietly(player, backend);
  if (player.mixer.initialised == 0) {
    replayer::player_reset(player.replayer);
    std::fprintf(err, "fcplay: no sound device could be opened (--wav OUT.wav renders to a file)\n");
    return exit_no_device;
  }
  replayer::player_load(player.replayer, image);
  replayer::start_at_entry(player.replayer, o.from);
  const std::uint32_t entries = player.replayer.seq_count;

  tap.player = &player;
  tap.bounded = o.bounded;
  tap.stop_ticks = o.stop_ticks;
  tap.stereo = o.stereo;
  tap.frames = tap.song_ticks = 0;
  tap.first_song_frame.store(never);
  tap.end_frame.store(never);
  for (auto& s : tap.snapshots) s.store(0);
  // The refill thread has not been resumed yet: the hook and the callback can still be swapped.
  player.mixer.frame_hook = live_hook;
  player.mixer.hook_context = &tap;
  if (o.stereo != 100) {
    player.output.render_callback = blended_half;
    player.output.render_context = &tap;
  }

  {
    TerminalSession terminal;
    replayer::player_play(player);
    std::size_t drawn = 0;
    while (!terminal.wait_for_quit(status_interval_ms)) {
      const std::uint64_t heard = backend.play_position() / audio::bytes_per_frame;
      if (heard >= tap.end_frame.load(std::memory_order_acquire)) break;
      if (o.status) {
        const std::string line = status_line(status_of(tap, entries, heard, o));
        std::fprintf(err, "\r%s", line.c_str());
        if (line.size() < drawn) std::fprintf(err, "%s", std::string(drawn - line.size(), ' ').c_str());
        std::fflush(err);
        drawn = line.size();
      }
    }
    replayer::player_stop(player);  // the output is stopped and the refill thread has ended
    if (o.status) std::fprintf(err, "\n");
  }
  return 0;
}

}  // namespace fcplay
