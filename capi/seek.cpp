// Seeking (see seek.h). A song is a deterministic machine: when its state between two ticks is
// the same at two points, everything after the second repeats what followed the first. Ends of
// passes are where a song most likely repeats, so a long seek first compares the states at the
// ends of the first three passes, on a copy played on from the start by skipping (never farther
// than the seek itself goes); once a repeat is known, a frame past it is taken back into its first
// round, and no seek goes farther than that round's end. Whatever the output, a seek mixes none of
// the frames it passes (audio/mixer.h: skip_frames; audio/listening_mixer.h: skip_listening).
#include "capi/seek.h"

#include <algorithm>
#include <memory>

#include "audio/channels.h"
#include "audio/listening_mixer.h"
#include "audio/mixer.h"
#include "audio/voice_capture.h"
#include "replayer/song_walk.h"

namespace fc14 {

namespace {

constexpr std::uint32_t passes_compared = 3;
// Shorter seeks just play on: a minute of frames takes well under a millisecond to skip.
constexpr std::uint64_t look_after_seconds = 60;

// Moves the handle's song on by `frames` at its output's rate, mixing nothing it passes.
void move_on(fc14_module& m, std::uint64_t frames) {
  if (m.interpolation == audio::Interpolation::exact) audio::skip_frames(m.song.mixer, frames);
  else audio::skip_listening(m.listening, m.song.mixer, frames);
}

// The ticks from the song's start to the ends of its first passes.
std::uint64_t pass_end(const fc14_module& m, std::uint32_t passes) {
  auto state = std::make_unique<replayer::ReplayerState>();
  replayer::player_load(*state, m.image);
  replayer::start_at_entry(*state, m.start_entry);
  return replayer::walk_song_through(*state, passes).ticks;
}

// Compares the song's states at the ends of its first passes, played from the start on a copy, as
// far as `frame`: a repeat found by then is the one to know. Only a look that reached all the
// passes counts as done. The copy skips with the exact mixer, which moves the channels as the
// listening one does; the repeat is kept in frames at the output's rate. (At a rate that is not a
// multiple of 50, a repeat of a tick count that is not one either folds to within a frame.)
void look_for_repeat(fc14_module& m, std::uint64_t frame) {
  auto copy = std::make_unique<replayer::Song>();
  replayer::song_start(*copy, m.image);
  replayer::start_at_entry(copy->replayer, m.start_entry);
  std::uint64_t at = 0;  // ticks
  replayer::SongMoment before;
  for (std::uint32_t p = 1; p <= passes_compared; ++p) {
    const std::uint64_t end = pass_end(m, p);
    if (end <= at) break;   // a walk that hit its bound: no pass to compare
    if (audio::tick_start(end, m.rate) > frame) return;
    audio::skip_frames(copy->mixer, (end - at) * audio::tick_frames);
    const std::uint64_t previous = at;
    at = end;
    const replayer::SongMoment now = replayer::moment_of(*copy);
    if (p > 1 && now == before) {
      m.repeat_from = audio::tick_start(previous, m.rate);
      m.repeat_frames = audio::tick_start(end, m.rate) - m.repeat_from;
      m.repeat_looked = true;
      return;
    }
    before = now;
  }
  m.repeat_looked = true;
}

// Where `frame` lies within the first round of the repeat (frames before it stay as they are).
std::uint64_t folded(const fc14_module& m, std::uint64_t frame) {
  if (m.repeat_frames == 0 || frame < m.repeat_from) return frame;
  return m.repeat_from + (frame - m.repeat_from) % m.repeat_frames;
}

}  // namespace

void seek(fc14_module& m, std::uint64_t frame) {
  if (frame < m.frames) restart(m, m.start_entry);
  if (!m.repeat_looked && frame - m.frames > look_after_seconds * m.rate)
    look_for_repeat(m, frame);
  const std::uint64_t here = folded(m, m.frames), there = folded(m, frame);
  // Within the repeat the way on may go round once more; before it, straight on.
  const std::uint64_t way = there >= here ? there - here : there + m.repeat_frames - here;
  // The scopes show nothing of what a seek passes. The exact mixer mixes only the tick the seek
  // lands in, so its capture starts at that tick; the listening mixer mixes all the way, unseen.
  const bool exact = m.interpolation == audio::Interpolation::exact;
  if (!m.scope_points.empty()) {
    if (exact) audio::capture_restart(m.scope, frame - frame % audio::tick_frames);
    else m.song.mixer.capture = nullptr;
  }
  move_on(m, std::min(way, frame - m.frames));
  m.frames = frame;
  m.scope_from = frame;
  // Anything else (a landing within the tick already mixed): afresh from the next tick mixed.
  const std::uint64_t ahead = exact ? m.song.mixer.tick_left / FC14_FRAME_BYTES : 0;
  if (!m.scope_points.empty() && (!exact || m.scope.next != frame + ahead)) attach_scopes(m);
}

}  // namespace fc14
