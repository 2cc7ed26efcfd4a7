// Writes the committed seed corpora of the module and picture targets: a few small modules that
// between them use every frequency- and volume-sequence command, portamento, transposes, looped
// samples and waveforms, and small pictures of each kind the decoders read. The real assets and
// song sources are added as seeds by scripts/fuzz.sh at run time, so they never go stale here.
// Usage: fuzz_make_seeds CORPUS_DIR   (writes CORPUS_DIR/module/*, CORPUS_DIR/picture/*)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "replayer/module_writer.h"
#include "tests/replayer/module_builders.h"
#include "tests/canvas/picture_files.h"

namespace {

using replayer::block;
using replayer::ModuleSpec;
using replayer::pattern_rows;

void square(replayer::WaveformSpec& w, int words) {
  w.length_byte = static_cast<std::uint8_t>(words);
  for (int i = 0; i < 2 * words; ++i) w.data.push_back(i < words ? 90 : -90);
}

ModuleSpec one_note() {
  ModuleSpec m;
  m.sequences = {replayer::sequence_entry({0, 0, 0, 0}, 3)};
  m.patterns = {pattern_rows({{37, 0}})};
  m.freq_seqs = {block({replayer::cmd_start_slot, 10, 0, replayer::cmd_end})};
  m.vol_seqs = {block({1, 0, 0, 0, 0, 64, replayer::cmd_end})};
  square(m.waveforms[0], 16);
  return m;
}

// Every sequence command, portamento rows, transposes and a looped sample on four voices.
ModuleSpec commands() {
  using namespace replayer;
  ModuleSpec m;
  m.sequences = {sequence_entry({0, 1, 2, 3}, 4, {0, 12, -5, 0}, {0, 1, 0, 2}),
                 sequence_entry({1, 0, 3, 2}, 0, {2, 0, 0, -12}),
                 sequence_entry({2, 3, 0, 1}, 2)};
  m.patterns = {pattern_rows({{25, 0}, {0, 0}, {30, 0x80}, {0, 0x10}, {0, 0x40}, {49, 1}}),
                pattern_rows({{13, 1}, {0, 0}, {0, 0}, {20, 2}, {note_pattern_end, 0}}),
                pattern_rows({{61, 2}, {0x80, 0}, {40, 3 | 0x80}, {0, 0xF8}, {44, 0}}),
                pattern_rows({{1, 3}, {72, 0}, {0, 0}, {0, 0}, {36, 1}})};
  m.freq_seqs = {
      block({cmd_start_slot, 10, 0, cmd_vibrato, 3, 4, 12, 0, cmd_loop, 9}),
      block({cmd_start_slot, 0, cmd_bend, 0xFD, 10, 0, 12, 24, cmd_hold, 5, cmd_change_slot, 11,
             0, cmd_loop, 3}),
      block({cmd_start_slot, 11, cmd_off, 0, 0, cmd_next_sequence, 0}),
      block({cmd_start_slot, 1, 7, 0x8C, cmd_end})};
  m.vol_seqs = {block({1, 0, 0, 0, 0, 64, 60, cmd_bend, 0xFE, 8, 30, cmd_end}),
                block({2, 1, 5, 3, 2, 10, 20, 40, cmd_hold, 6, 32, cmd_loop, 6}),
                block({1, 2, 0, 0, 0, 48, cmd_end}),
                block({3, 3, 2, 8, 0, 63, cmd_bend, 2, 4, 0, cmd_loop, 5})};
  square(m.waveforms[0], 16);
  square(m.waveforms[1], 4);
  m.samples[0].words = 400;
  m.samples[0].repeat_start = 200;
  m.samples[0].repeat_words = 100;
  for (int i = 0; i < 800; ++i) m.samples[0].data.push_back(static_cast<std::int8_t>(i * 7));
  m.samples[1].words = 64;  // played once, no loop
  for (int i = 0; i < 128; ++i) m.samples[1].data.push_back(static_cast<std::int8_t>(i ^ 0x55));
  return m;
}

void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds CORPUS_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  write(dir / "module" / "one_note.fc14", replayer::write_module(one_note()));
  write(dir / "module" / "commands.fc14", replayer::write_module(commands()));

  using namespace test_pictures;
  std::vector<canvas::Colour> pixels;
  for (int i = 0; i < 6 * 5; ++i) pixels.push_back(canvas::rgb(i * 8, 255 - i * 8, (i % 3) * 100));
  const auto p = dir / "picture";
  write(p / "bmp8.bmp", make_bmp(6, 5, pixels, 8));
  write(p / "bmp24_top_down.bmp", make_bmp(6, 5, pixels, 24, true));
  write(p / "bmp32.bmp", make_bmp(6, 5, pixels, 32));
  write(p / "rgb.png", make_png(6, 5, pixels, PNG_FORMAT_RGB));
  write(p / "rgba.png", make_png(6, 5, pixels, PNG_FORMAT_RGBA));
  write(p / "gray.png", make_png(6, 5, pixels, PNG_FORMAT_GRAY));
  std::vector<std::uint8_t> indices;
  for (int i = 0; i < 6 * 5; ++i) indices.push_back(static_cast<std::uint8_t>(i % 4));
  write(p / "palette.png", make_palette_png(6, 5, indices, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}));
  return 0;
}
