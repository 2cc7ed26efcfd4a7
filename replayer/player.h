// The player front end: the music's entry point (music_start), the player operations that open,
// start and stop playback, and the thin audio layer that joins the mixer to the stream output.
// A Player bundles the three state blocks; the program owns one static instance, tests their own.
// All of these run on the caller's thread; afterwards only the refill thread touches the blocks.
#pragma once
#include <cstdint>
#include <span>

#include "audio/channels.h"
#include "audio/output.h"
#include "replayer/loader.h"
#include "replayer/replayer_state.h"

namespace audio {
class SoundBackend;
}

namespace replayer {

struct Player {
  ReplayerState replayer;
  audio::MixerState mixer;
  audio::OutputState output;
};

// The frame hook that the player installs: one replay_tick; `context` is the Player.
void replay_hook(void* context);

// Starts the music from a module image in memory (the in-memory form, checked against the
// image's size) or from a file read whole (`file_name`, zero-terminated). Binds the output to
// `window`. Always returns 0: a file that cannot be read, an empty one or a rejected module
// starts nothing, and a missing sound device leaves the player playing silently.
int music_start(Player& player, audio::SoundBackend& backend, void* window,
                std::span<const std::uint8_t> image);
int music_start(Player& player, audio::SoundBackend& backend, void* window,
                const char* file_name);

// Zeroes the whole ReplayerState: flags, song state, counts, voices, slots, tables, samples.
void player_reset(ReplayerState& state);
// Resets, opens the audio output with replay_hook, and marks the player initialised whether or
// not the output opened.
void player_open(Player& player, audio::SoundBackend& backend, void* window);
// Starts the output (rendering 400 ms of silence first), then marks the player playing.
void player_play(Player& player);
// Stops the output and its refill thread, then resets the state.
void player_stop(Player& player);

void audio_open(Player& player, audio::FrameHook frame_hook, audio::SoundBackend& backend,
                void* window);
void audio_start(Player& player);
void audio_stop(Player& player);

// Offline playback with no sound device: the mixer is marked ready, the module loaded and the
// player playing, so that each render_half(player.mixer, nullptr) renders the next 200 ms from
// the song's first tick. On a rejected module nothing is playing.
LoadError player_start_offline(Player& player, std::span<const std::uint8_t> image);

}  // namespace replayer
