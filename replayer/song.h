// The song as a sound source: the mixer rendering the four channels, with the replayer's tick as
// its frame hook, so every tick (20 ms) of sound first runs one replay_tick. The intro's player,
// the C library (and through it fcplay and the player page) and headless renders all pull their
// bytes from it. Set up on the caller's thread; rendered on one thread at a time (the refill
// thread once one runs).
#pragma once
#include <cstdint>
#include <span>

#include "audio/channels.h"
#include "audio/sound_source.h"
#include "replayer/loader.h"
#include "replayer/replayer_state.h"

namespace replayer {

struct Song final : audio::SoundSource {
  ReplayerState replayer;
  audio::MixerState mixer;

  // The next bytes of the song: the mixer's ticks, each after one replay_tick.
  void render(std::span<std::uint8_t> bytes) override;
};

// Zeroes the whole ReplayerState: flags, song state, counts, voices, slots, tables, samples.
void player_reset(ReplayerState& state);

// The frame hook that joins the two: one replay_tick of the Song given as context.
void song_tick(void* song);

// What starting a song sets, in its two steps. song_open: both blocks zeroed, the song's tick
// hooked to the mixer and the replayer marked initialised, ready for a module to be loaded.
// song_play: the loaded song marked playing (published with release order, for a refill thread
// that already runs), so that its next tick plays. The mixer is marked ready by whoever gives it
// somewhere to play (song_start, or the intro's output once it opens).
void song_open(Song& song);
void song_play(Song& song);

// What decides every later byte of a song between two frames: the song state, the voices, the
// channels and the selected one. Left out are what playing never changes (the module's tables)
// and what each frame computes afresh before using it (the channels' steps, gains and wrap end,
// the mixer's sums). Two moments of the same module that are equal sound the same from there on.
struct SongMoment {
  std::uint8_t tick_countdown = 0;
  std::uint8_t speed = 0;
  std::uint32_t song_pos = 0;
  Voice voices[voice_count] = {};
  audio::MixChannel channels[audio::channel_count] = {};
  std::uint32_t current_channel = 0;

  bool operator==(const SongMoment&) const = default;
};

// The song's moment; only between frames (no part of a frame left to hand out).
SongMoment moment_of(const Song& song);

// For rendering with no sound device: opens the song, loads the image, marks the mixer ready and
// plays, so the first byte rendered is the song's first tick. On a rejected module nothing is
// playing and the error says why.
LoadError song_start(Song& song, std::span<const std::uint8_t> image);

}  // namespace replayer
