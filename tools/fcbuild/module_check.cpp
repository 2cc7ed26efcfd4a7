// Module limits and the sequencer dry run.
#include "tools/fcbuild/module_check.h"

#include "replayer/loader.h"

namespace fcbuild {

namespace {

// Tests a module image against size limits and, separately, steps through a module description to
// learn how long the song plays and how many notes each voice starts. The two functions share no
// state: one reads big-endian fields from raw bytes and returns an empty string on success, the
// other moves four voices through patterns and song entries until entry 0 comes round again or the
// tick limit is reached.
std::uint32_t be32(const std::vector<std::uint8_t>& m, std::size_t at) {
  return (std::uint32_t{m[at]} << 24) | (std::uint32_t{m[at + 1]} << 16) |
         (std::uint32_t{m[at + 2]} << 8) | m[at + 3];
}

constexpr std::uint8_t kPatternEnd = 0x49;

}  // namespace

std::string check_image(const std::vector<std::uint8_t>& m) {
  // The replayer's own checked load first: what it refuses, the compiler must never write.
  if (const replayer::LoadError e = replayer::check_module(m); e != replayer::LoadError::none)
    return replayer::load_error_text(e);
  // Then the limits within which it plays a module as written: counts are taken modulo 256 and a
  // sample length is tested as a signed 16-bit number.
  const char* names[3] = {"patterns", "frequency sequences", "volume sequences"};
  // The lengths are in bytes and a block has 64, so 16,320 bytes (255 blocks) pass and 16,384
  // (256) do not.
  for (int k = 0; k < 3; ++k)
    if (be32(m, 12 + 8 * k) / 64 > 255) return std::string("more than 255 ") + names[k];
  // Only the high byte of each big-endian length is needed: 0x80 there means at least 0x8000
  // words, which is negative as a signed number.
  for (int k = 0; k < 10; ++k)
    if (m[40 + 6 * k] >= 0x80) return "a sample of 32,768 words or more";
  return {};
}

SongPass run_song(const replayer::ModuleSpec& spec, std::uint32_t max_ticks) {
  SongPass pass;
  const auto count = static_cast<std::uint32_t>(spec.sequences.size());
  if (count == 0) return pass;
  auto pattern_byte = [&](int pattern, std::uint32_t at) -> std::uint8_t {
    return pattern < static_cast<int>(spec.patterns.size()) ? spec.patterns[pattern][at] : 0;
  };
  // One past the last entry, so the first advance wraps to entry 0; 'started' keeps that from
  // counting as the song's return.
  std::uint32_t song_pos = count;
  unsigned speed = spec.sequences[0][12] ? spec.sequences[0][12] : 3;
  unsigned countdown = 1;
  bool started = false;
  std::array<int, 4> pattern{};
  std::array<std::uint8_t, 4> sound_transpose{};
  std::array<std::uint32_t, 4> row_pos{64, 64, 64, 64};
  for (std::uint32_t tick = 0; tick < max_ticks; ++tick) {
    if (--countdown != 0) continue;
    countdown = speed;
    bool advanced = false;
    for (int v = 0; v < 4; ++v) {
      if (row_pos[v] >= 64 || pattern_byte(pattern[v], row_pos[v]) == kPatternEnd) {
        row_pos[v] = 0;
        // Voices whose patterns end on the same row share one advance; without the flag, four of
        // them would skip three entries.
        if (!advanced) {
          advanced = true;
          if (++song_pos >= count) song_pos = 0;
          if (song_pos == 0 && started) {
            pass.ticks = tick;
            return pass;
          }
          started = true;
          if (spec.sequences[song_pos][12] != 0) speed = countdown = spec.sequences[song_pos][12];
        }
        pattern[v] = spec.sequences[song_pos][3 * v];
        sound_transpose[v] = spec.sequences[song_pos][3 * v + 2];
      }
      const std::uint8_t note = pattern_byte(pattern[v], row_pos[v]);
      const std::uint8_t info = pattern_byte(pattern[v], row_pos[v] + 1);
      // The sum wraps as a signed byte, so a transpose of -1, stored as 255, turns instrument 1
      // into 256 and then 0.
      const int instrument =
          static_cast<std::int8_t>((info & 63) + sound_transpose[v]);
      if ((note & 0x7F) != 0 && instrument >= 0 &&
          instrument < static_cast<int>(spec.vol_seqs.size()))
        ++pass.notes[v];
      row_pos[v] += 2;
    }
  }
  pass.ticks = max_ticks;
  return pass;
}

}  // namespace fcbuild
