// A song's place and levels (see song_status.h).
#include "replayer/song_status.h"

namespace replayer {

SongStatus song_status(const Song& song) {
  const ReplayerState& s = song.replayer;
  SongStatus status;
  status.entry = s.song_pos;
  // row_pos is the offset of the row to read next; the row playing is the one before it.
  const std::uint32_t row_pos = s.voices[0].row_pos;
  status.row = row_pos >= row_bytes ? (row_pos - row_bytes) / row_bytes : 0;
  status.speed = s.speed;
  // Voice v plays on channel v.
  for (int v = 0; v < voice_count; ++v) {
    const audio::MixChannel& c = song.mixer.channels[v];
    status.levels[v] = c.active != 0 ? static_cast<std::uint8_t>(c.volume) : 0;
  }
  return status;
}

}  // namespace replayer
