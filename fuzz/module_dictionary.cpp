// Writes the module targets' dictionary (libFuzzer's format) from the module format's own
// constants, so its bytes have one owner: the magic, every command byte of frequency sequences and
// envelopes, the pattern end and the row bits, and the header numbers at the edges of the checks.
// Usage: module_dictionary            prints it (the committed copy is fuzz/module.dict)
//        module_dictionary --check F  exits 1 when F differs from what it would print
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "replayer/module_format.h"

namespace {

using namespace replayer;

std::string escaped(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char hex[5];
  for (const std::uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += hex;
  }
  return out;
}

std::vector<std::uint8_t> be(std::uint32_t value, int bytes) {
  std::vector<std::uint8_t> out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return out;
}

std::string dictionary() {
  struct Entry {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<Entry> entries = {
      {"magic", {module_magic.begin(), module_magic.end()}},
      {"cmd_loop", {cmd_loop}},
      {"cmd_end", {cmd_end}},
      {"cmd_start_slot", {cmd_start_slot}},
      {"cmd_vibrato", {cmd_vibrato}},
      {"cmd_change_slot", {cmd_change_slot}},
      {"cmd_next_sequence", {cmd_next_sequence}},
      {"cmd_hold", {cmd_hold}},
      {"cmd_off", {cmd_off}},
      {"cmd_bend", {cmd_bend}},
      {"note_pattern_end", {note_pattern_end}},
      {"info_porta_on", {info_porta_on}},
      {"info_porta_off", {info_porta_off}},
      {"header_bytes", be(header_bytes, 4)},
      {"sequence_entry_bytes", be(sequence_entry_bytes, 4)},
      {"most_sequence_bytes", be(max_sequence_entries * sequence_entry_bytes, 4)},
      {"entry_bytes", be(entry_bytes, 4)},
      {"most_table_bytes", be(silent_entry, 4)},
      {"table_bytes", be(table_bytes, 4)},
      {"sample_data_capacity", be(sample_data_capacity, 4)},
      {"max_sample_words", be(max_sample_words, 2)},
      {"signed_sample_words", be(max_sample_words + 1u, 2)},
      {"max_waveform_words", {static_cast<std::uint8_t>(max_waveform_words)}},
  };
  std::string out =
      "# Module targets' dictionary, written by module_dictionary from replayer/module_format.h.\n";
  for (const Entry& e : entries) out += std::string(e.name) + "=\"" + escaped(e.bytes) + "\"\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string text = dictionary();
  if (argc == 3 && std::string(argv[1]) == "--check") {
    std::ifstream in(argv[2], std::ios::binary);
    const std::string committed((std::istreambuf_iterator<char>(in)), {});
    if (committed == text) return 0;
    std::fprintf(stderr, "%s is not what module_dictionary writes: regenerate it\n", argv[2]);
    return 1;
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: module_dictionary [--check FILE]\n");
    return 2;
  }
  std::fputs(text.c_str(), stdout);
  return 0;
}
