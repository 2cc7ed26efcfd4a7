// The compiler's output for a small source, byte for byte against a module laid out by hand,
// and the synthesised shapes against their defining values.
#include <gtest/gtest.h>

#include "replayer/module_writer.h"
#include "songc/compiler.h"
#include "songc/synth.h"

namespace songc {
namespace {

std::optional<std::string> no_files(const std::string&, std::string&) { return std::nullopt; }

replayer::Block64 block(std::initializer_list<std::uint8_t> bytes, std::size_t at = 0) {
  replayer::Block64 b;
  b.fill(replayer::cmd_end);
  std::copy(bytes.begin(), bytes.end(), b.begin() + at);
  return b;
}

TEST(FcbuildCompile, SmallSourceGivesTheExpectedImage) {
  const std::string source = R"(# every kind of statement, once
waveform w data
  0 64 127 64 0 -64 -128 -64
sample s data loop=4
  1 2 3 4 5 6 7 8
freq f
  start w 0 hold 2 change s C-2 top: 3 bend -3 4 7 vibrato 2 1 0 loop top
freq g
  start s 0 goto f
instrument i
  freq f speed 2 vibrato 1 2 3
  64 hold 5 again: 40 slide -2 6 loop again
pattern p
  C-1:i~up5 . D#2 .*2 .~off A-4 .*24 end
song speed 5
  p p+2 p-1:s1 p
  p p p p speed 3
)";
  const CompileResult result = compile_source(source, "t.fcs", no_files);
  ASSERT_TRUE(result.errors.empty()) << result.errors.front();

  replayer::ModuleSpec expected;
  expected.waveforms[0] = {4, {0, 64, 127, 64, 0, -64, -128, -64}};
  // Loops from byte 4 to the end; the byte after the loop repeats the loop's first byte.
  expected.samples[0] = {4, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8, 5, 0}};
  expected.freq_seqs = {
      block({0xE2, 10, 0, 0xE8, 2, 0xE4, 0, 0x80 | 12, 3, 0xEA, 0xFD, 4, 7, 0xE3, 2, 1, 0, 0xE0, 8}),
      block({0xE2, 0, 0, 0xE7, 0})};
  replayer::Block64 instrument = block({0x40, 0xE8, 5, 40, 0xEA, 0xFE, 6, 0xE0, 8}, 5);
  instrument[0] = 2;  // speed
  instrument[1] = 0;  // frequency sequence f
  instrument[2] = 1;  // vibrato speed, depth, delay
  instrument[3] = 2;
  instrument[4] = 3;
  expected.vol_seqs = {instrument};
  replayer::Block64 pattern =
      replayer::pattern_rows({{72, 0x80}, {0, 5}, {15, 0}, {0, 0}, {0, 0}, {0, 0x40}, {45, 0}});
  replayer::set_row(pattern, 31, {replayer::note_pattern_end, 0});  // "end" on the last row
  expected.patterns = {pattern};
  expected.sequences = {replayer::sequence_entry({0, 0, 0, 0}, 5, {0, 2, -1, 0}, {0, 0, 1, 0}),
                        replayer::sequence_entry({0, 0, 0, 0}, 3)};

  EXPECT_EQ(result.image, replayer::write_module(expected));
  EXPECT_EQ(result.report.sample_bytes, 10u + 8u);
  // The pattern ends on its last row, so each entry plays 31 rows: at speed 5, then at speed 3
  // (an entry's speed applies from its first row).
  EXPECT_EQ(result.report.ticks_to_wrap, 31u * 5 + 31u * 3);
}

TEST(FcbuildCompile, NoteNamesMapOntoThePeriodTable) {
  const std::string source = R"(waveform w saw
freq f
  start w C-0 B-0 C-1 C#1 B-4 A-3 end
instrument i
  freq f 64 end
pattern p
  C-1:i B-0 C-2 E-4 .*28
song
  p p p p
)";
  const CompileResult result = compile_source(source, "t.fcs", no_files);
  ASSERT_TRUE(result.errors.empty()) << result.errors.front();
  const replayer::Block64& f = result.spec.freq_seqs[0];
  // Absolute notes: C-0..B-0 are indices 60..71, C-1..B-4 are 0..47.
  EXPECT_EQ(std::vector<int>(f.begin() + 2, f.begin() + 8),
            (std::vector<int>{0x80 | 60, 0x80 | 71, 0x80 | 0, 0x80 | 1, 0x80 | 47, 0x80 | 33}));
  const replayer::Block64& p = result.spec.patterns[0];
  // In a row, C-1 is stored as 72 (the table repeats index 0 there; 0 means "no note").
  EXPECT_EQ((std::vector<int>{p[0], p[2], p[4], p[6]}), (std::vector<int>{72, 71, 12, 40}));
}

TEST(FcbuildSynth, WaveformShapesHitTheirDefiningValues) {
  struct Case {
    const char* shape;
    Options options;
    std::vector<std::int8_t> bytes;
  };
  const Case cases[] = {
      {"sine", {{"words", "2"}, {"amp", "100"}}, {0, 100, 0, -100}},
      {"triangle", {{"words", "2"}, {"amp", "100"}}, {0, 100, 0, -100}},
      {"saw", {{"words", "2"}, {"amp", "100"}}, {75, 25, -25, -75}},
      // A quarter-duty pulse without DC: one high byte of 3 parts against three low of 1 part.
      {"pulse", {{"words", "2"}, {"duty", "25"}}, {127, -42, -42, -42}},
  };
  for (const Case& c : cases) {
    const SynthResult r = synth_waveform(c.shape, c.options, {});
    ASSERT_TRUE(r.error.empty()) << c.shape << ": " << r.error;
    EXPECT_EQ(r.data, c.bytes) << c.shape;
    EXPECT_EQ(r.words, 2) << c.shape;
    EXPECT_EQ(r.repeat_words, 2) << c.shape;
  }
  const SynthResult noise = synth_waveform("noise", {{"words", "32"}}, {});
  int sum = 0;
  for (std::int8_t v : noise.data) sum += v;
  EXPECT_LT(std::abs(sum / 64), 40);  // centred, not stuck at one level
}

TEST(FcbuildSynth, DrumsAreOneShotAndThePadLoopsWhole) {
  const SynthResult kick = synth_sample("kick", {{"ms", "100"}, {"rate", "10000"}}, {});
  ASSERT_TRUE(kick.error.empty()) << kick.error;
  EXPECT_EQ(kick.words, 500);
  EXPECT_EQ(kick.repeat_words, 1);
  EXPECT_EQ(kick.data.size(), 1000u);

  const SynthResult pad = synth_sample("pad", {{"cycle", "32"}, {"cycles", "8"}}, {});
  ASSERT_TRUE(pad.error.empty()) << pad.error;
  EXPECT_EQ(pad.words, 128);
  EXPECT_EQ(pad.repeat_start, 0);
  EXPECT_EQ(pad.repeat_words, 128);
  ASSERT_EQ(pad.data.size(), 258u);
  EXPECT_EQ(pad.data[256], pad.data[0]);  // what the mixer reads after the loop's last byte
}

}  // namespace
}  // namespace songc
