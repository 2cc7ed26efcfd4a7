// The intro's music: the player front end that wires the song (replayer and mixer) to the stream
// output on a host's sound device, and the start-up step that hands it the embedded module. The
// chain runs one way: output -> song -> mixer -> frame hook -> replayer -> channel registers.
// All of these run on the caller's thread (the intro's main thread); once playback has started
// only the refill thread touches the song.
#pragma once
#include <cstdint>
#include <span>

#include "audio/output.h"
#include "platform/host.h"
#include "replayer/song.h"

namespace intro {

struct Player {
  replayer::Song song;
  audio::OutputState output;
};

// What music_start did.
enum class MusicStart {
  playing,    // the song plays on the host's sound device
  silent,     // the player plays, but the sound device could not be opened or started
  no_module,  // a file that cannot be read, an empty one, or an image the loader refuses
  busy,       // the player's output is still open, or held by a refill thread that a stop could
              // not end: nothing was touched
};

// Starts the music from a module image in memory (checked once, against the image's size) or from
// a file read whole (`file_name`, zero-terminated), bound to the window in the foreground.
MusicStart music_start(Player& player, platform::SoundHost& host,
                       std::span<const std::uint8_t> image);
MusicStart music_start(Player& player, platform::SoundHost& host, const char* file_name);

// Opens the song (replayer::song_open: both blocks zeroed, the song's tick hooked, the player
// marked initialised), then the audio output; initialised whether or not the output opened. Refused
// (false, nothing touched) while the output is open or a refill thread that a stop could not end
// still runs.
bool player_open(Player& player, platform::SoundHost& host, platform::WindowToken window);
// Starts the output (its lead-in first), then marks the player playing.
void player_play(Player& player);
// Stops the output and its refill thread, then resets the replayer; false (and the replayer left
// as it is) when the refill thread did not end.
bool player_stop(Player& player);

// Opens the output on the song and marks the mixer ready when it opened.
void audio_open(Player& player, platform::SoundHost& host, platform::WindowToken window);
// A device that cannot start playing closes the output: the player goes on silently.
void audio_start(Player& player);
bool audio_stop(Player& player);

// Start-up step 11: the intro's one player plays the embedded song on the host; with a refused
// song there is no music.
void start_music(platform::SoundHost& host);
// Halves of the sound ring refilled too late so far (audio::late_refills); read by the run
// statistics that INTRO_STATS asks for.
std::uint32_t music_late_refills();

}  // namespace intro
