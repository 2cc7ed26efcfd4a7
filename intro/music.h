// The intro's music: the player front end that wires the song (replayer and mixer) to the stream
// output and a sound device, and the start-up step that hands it the embedded module. The chain
// runs one way: output -> song -> mixer -> frame hook -> replayer -> channel registers.
// All of these run on the caller's thread (the intro's main thread); once playback has started
// only the refill thread touches the song.
#pragma once
#include <cstdint>
#include <span>

#include "audio/output.h"
#include "platform/sound_device.h"
#include "replayer/song.h"

namespace intro {

struct Player {
  replayer::Song song;
  audio::OutputState output;
};

// Starts the music from a module image in memory (checked against the image's size) or from a
// file read whole (`file_name`, zero-terminated). Always returns 0: a file that cannot be read,
// an empty one, a rejected module, or a player whose output is still in use starts nothing, and
// a missing sound device leaves the player playing silently.
int music_start(Player& player, platform::SoundDevice& device, std::span<const std::uint8_t> image);
int music_start(Player& player, platform::SoundDevice& device, const char* file_name);

// Resets the replayer, opens the audio output with the song's tick as the frame hook, and marks
// the player initialised whether or not the output opened. Refused (false, nothing touched) while
// the output is open or a refill thread that a stop could not end still runs.
bool player_open(Player& player, platform::SoundDevice& device);
// Starts the output (rendering 400 ms of silence first), then marks the player playing.
void player_play(Player& player);
// Stops the output and its refill thread, then resets the replayer; false (and the replayer left
// as it is) when the refill thread did not end.
bool player_stop(Player& player);

void audio_open(Player& player, audio::FrameHook frame_hook, platform::SoundDevice& device);
// A device that cannot start playing closes the output: the player goes on silently.
void audio_start(Player& player);
bool audio_stop(Player& player);

// Start-up step 11: the intro's one player plays `song` on `device`; with a rejected song there
// is no music.
void start_music(platform::SoundDevice& device, std::span<const std::uint8_t> song);
// Halves of the sound ring refilled too late so far (audio::late_refills); read by the run
// statistics that INTRO_STATS asks for.
std::uint32_t music_late_refills();

}  // namespace intro
