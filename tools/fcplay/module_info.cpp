// The facts of a loaded module and their text and JSON forms (see module_info.h).
#include "tools/fcplay/module_info.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "replayer/loader.h"
#include "tools/fcplay/status_line.h"

namespace fcplay {

ModuleFacts module_facts(const replayer::ReplayerState& s, std::uint64_t file_bytes) {
  ModuleFacts f;
  f.file_bytes = file_bytes;
  f.sequence_entries = s.seq_count;
  f.patterns = s.pattern_count;
  f.volume_sequences = s.vol_count;
  f.frequency_sequences = s.freq_count;
  f.speed = s.speed;
  std::copy(std::begin(s.slots), std::end(s.slots), f.slots.begin());
  f.sample_data_bytes = replayer::sample_data_bytes(s);
  f.length = replayer::walk_song(s);
  return f;
}

std::string info_text(const std::string& file, const ModuleFacts& f) {
  std::string out;
  char line[160];
  auto add = [&](const char* format, auto... values) {
    std::snprintf(line, sizeof line, format, values...);
    out += line;
  };
  out += file + "\n";
  add("  size                 %llu bytes\n", static_cast<unsigned long long>(f.file_bytes));
  add("  sequence entries     %u\n", f.sequence_entries);
  add("  patterns             %u\n", f.patterns);
  add("  volume sequences     %u\n", f.volume_sequences);
  add("  frequency sequences  %u\n", f.frequency_sequences);
  add("  sample data          %u bytes\n", f.sample_data_bytes);
  add("  speed                %u ticks per row\n", unsigned{f.speed});
  add("  song length          %.2f s (%s, %llu ticks)%s\n", replayer::ticks_to_seconds(f.length.ticks),
      clock_text(f.length.ticks).c_str(), static_cast<unsigned long long>(f.length.ticks),
      f.length.wrapped ? "" : ", search bound reached");
  out += "  slot          length  repeat start  repeat length  offset\n";
  int empty_waveforms = 0;
  for (int k = 0; k < replayer::slot_count; ++k) {
    const replayer::SampleSlot& s = f.slots[k];
    const bool sample = k < replayer::sample_count;
    if (!sample && s.words == 0) {
      ++empty_waveforms;
      continue;
    }
    add("  %-8s %2d  %6u w  %10u b  %11u w  %6u\n", sample ? "sample" : "waveform",
        sample ? k : k - replayer::sample_count, unsigned{s.words}, unsigned{s.repeat_offset},
        unsigned{s.repeat_words}, s.offset);
  }
  if (empty_waveforms > 0) add("  (%d empty waveforms not listed)\n", empty_waveforms);
  return out;
}

std::string info_json(const std::string& file, const ModuleFacts& f) {
  auto slot_list = [&](int first, int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int k = first; k < first + count; ++k) {
      const replayer::SampleSlot& s = f.slots[k];
      list.push_back({{"index", k - first},
                      {"length_words", s.words},
                      {"repeat_start_bytes", s.repeat_offset},
                      {"repeat_length_words", s.repeat_words},
                      {"offset", s.offset}});
    }
    return list;
  };
  const nlohmann::json j = {
      {"file", file},
      {"size_bytes", f.file_bytes},
      {"sequence_entries", f.sequence_entries},
      {"patterns", f.patterns},
      {"volume_sequences", f.volume_sequences},
      {"frequency_sequences", f.frequency_sequences},
      {"sample_data_bytes", f.sample_data_bytes},
      {"speed", f.speed},
      {"song_length_seconds", replayer::ticks_to_seconds(f.length.ticks)},
      {"song_length_ticks", f.length.ticks},
      {"song_wraps", f.length.wrapped},
      {"samples", slot_list(0, replayer::sample_count)},
      {"waveforms", slot_list(replayer::sample_count, replayer::waveform_count)},
  };
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace fcplay
