// The text and JSON forms of a module's facts (see module_info.h).
#include "tools/fcplay/module_info.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "audio/channels.h"
#include "player/status_line.h"

namespace fcplay {

// Turns one set of facts into a returned string, either an aligned table or a JSON object; nothing
// is printed here and the facts are only read. Both forms take the seconds from the same tick
// count through audio::ticks_to_seconds, but the table rounds them to two decimals. The table also
// leaves out empty waveforms and gives their number instead, while the JSON keeps each slot with
// its index.
std::string info_text(const std::string& file, const fc14_info& f) {
  std::string out;
  char line[160];
  // Each call reuses line, and snprintf cuts text past 159 characters, newline included. The
  // values pass as C varargs, so each type must match its conversion, hence the casts for %llu.
  auto add = [&](const char* format, auto... values) {
    std::snprintf(line, sizeof line, format, values...);
    out += line;
  };
  out += file + "\n";
  add("  size                 %llu bytes\n", static_cast<unsigned long long>(f.size_bytes));
  add("  sequence entries     %u\n", f.sequence_entries);
  add("  patterns             %u\n", f.patterns);
  add("  volume sequences     %u\n", f.volume_sequences);
  add("  frequency sequences  %u\n", f.frequency_sequences);
  add("  sample data          %u bytes\n", f.sample_data_bytes);
  add("  speed                %u ticks per row\n", f.speed);
  add("  song length          %.2f s (%s, %llu ticks)%s\n", audio::ticks_to_seconds(f.song_ticks),
      player::clock_text(f.song_ticks).c_str(), static_cast<unsigned long long>(f.song_ticks),
      f.song_wraps ? "" : ", search bound reached");
  out += "  slot          length  repeat start  repeat length  offset\n";
  int empty_waveforms = 0;
  // One loop covers both arrays: k below FC14_SAMPLES picks a sample, and k equal to FC14_SAMPLES
  // is waveform 0.
  for (int k = 0; k < FC14_SAMPLES + FC14_WAVEFORMS; ++k) {
    const bool sample = k < FC14_SAMPLES;
    const fc14_slot& s = sample ? f.samples[k] : f.waveforms[k - FC14_SAMPLES];
    // Only waveforms are skipped; an empty sample still gets its row.
    if (!sample && s.length_words == 0) {
      ++empty_waveforms;
      continue;
    }
    add("  %-8s %2d  %6u w  %10u b  %11u w  %6u\n", sample ? "sample" : "waveform",
        sample ? k : k - FC14_SAMPLES, unsigned{s.length_words}, unsigned{s.repeat_start_bytes},
        unsigned{s.repeat_length_words}, s.offset);
  }
  if (empty_waveforms > 0) add("  (%d empty waveforms not listed)\n", empty_waveforms);
  return out;
}

std::string info_json(const std::string& file, const fc14_info& f) {
  auto slot_list = [&](const fc14_slot* slots, int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int k = 0; k < count; ++k) {
      const fc14_slot& s = slots[k];
      list.push_back({{"index", k},
                      {"length_words", s.length_words},
                      {"repeat_start_bytes", s.repeat_start_bytes},
                      {"repeat_length_words", s.repeat_length_words},
                      {"offset", s.offset}});
    }
    return list;
  };
  // nlohmann::json sorts object keys, so the output order is not the order written here.
  const nlohmann::json j = {
      {"file", file},
      {"size_bytes", f.size_bytes},
      {"sequence_entries", f.sequence_entries},
      {"patterns", f.patterns},
      {"volume_sequences", f.volume_sequences},
      {"frequency_sequences", f.frequency_sequences},
      {"sample_data_bytes", f.sample_data_bytes},
      {"speed", f.speed},
      {"song_length_seconds", audio::ticks_to_seconds(f.song_ticks)},
      {"song_length_ticks", f.song_ticks},
      {"song_wraps", f.song_wraps != 0},
      {"samples", slot_list(f.samples, FC14_SAMPLES)},
      {"waveforms", slot_list(f.waveforms, FC14_WAVEFORMS)},
  };
  // A file name need not be valid UTF-8, and the default handler would throw on a bad byte;
  // replace writes U+FFFD in its place.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace fcplay
