// Loading: counts taken modulo 256, the silent entries, sample slot offsets, the song and voice
// start values, the layout of a module shaped like the intro's song, and the checked load's
// rejections of images it cannot play safely.
#include <cstring>

#include "tests/replayer/fixtures.h"

namespace replayer::test {
namespace {

// The expectation is non-fatal, so a rejected image still returns the value-initialised state and
// the caller's own checks run on it. Each call makes a new state, so two loads in one test share
// nothing.
std::unique_ptr<ReplayerState> load(const std::vector<std::uint8_t>& image) {
  auto s = std::make_unique<ReplayerState>();
  const LoadError e = player_load(*s, image);
  EXPECT_EQ(e, LoadError::none) << load_error_text(e);
  return s;
}

TEST(Loader, SequenceCountDropsTheRemainder) {
  ModuleSpec spec = basic_module();
  spec.sequences.assign(24, sequence_entry({0, 0, 0, 0}, 5));
  auto image = write_module(spec);
  EXPECT_EQ(load(image)->seq_count, 24u);
  // An entry takes 13 bytes, so 24 entries use 312 of these 320 and 320 / 13 still gives 24. Only
  // the length field changes: the tables behind it have offsets of their own in the header and
  // stay where they are.
  put_be32(image, 4, 320);  // 24 entries and 8 bytes that are ignored
  const auto s = load(image);
  EXPECT_EQ(s->seq_count, 24u);
  EXPECT_EQ(s->song_pos, 24u);
  EXPECT_EQ(s->sequences[24][0], 0);
}

TEST(Loader, CountsAreTakenModulo256) {
  ModuleSpec spec = basic_module();
  // The filler must not be zero, or patterns[0] would read 0 even if the patterns had been copied.
  // 255 is the highest count that survives the modulo, and its last entry, 254, ends just before
  // the silent one.
  spec.patterns.assign(256, block({1, 2, 3}));
  spec.vol_seqs.assign(255, volume_sequence(7, 0, {40}));
  const auto s = load(write_module(spec));
  EXPECT_EQ(s->pattern_count, 0);
  EXPECT_EQ(s->patterns[0], 0) << "256 patterns load none";
  EXPECT_EQ(s->vol_count, 255);
  EXPECT_EQ(s->vol_seqs[254 * 64], 7);
  EXPECT_EQ(s->vol_seqs[silent_entry], cmd_end) << "entry 255 stays the silent entry";
  EXPECT_EQ(s->freq_seqs[silent_entry], cmd_end);
}

TEST(Loader, SlotsReserveBytesOnlyForLengthsAboveOne) {
  ModuleSpec spec = basic_module();
  spec.waveforms[0] = {};
  // A sample of n words, n above 1, reserves 2n + 2 bytes: 200 words take 402, and the 2 words of
  // sample 4 take 6, which puts slot 5 at 408. Slots that reserve nothing share the offset of the
  // next one that does. Waveforms follow from slot 10 and reserve 2n bytes without the extra two.
  spec.samples[0] = {200, 10, 95, {}};
  spec.samples[1] = {1, 0, 1, {}};
  spec.samples[2] = {0, 0, 1, {}};
  spec.samples[3] = {0x8000, 0, 1, {}};  // negative as signed: reserves nothing
  spec.samples[4] = {2, 0, 1, {5, 6, 7, 8, 9, 10}};
  spec.waveforms[0].length_byte = 200;  // counts as 128 words
  spec.waveforms[1].length_byte = 1;
  spec.waveforms[2].length_byte = 4;
  const auto s = load(write_module(spec));
  const SampleSlot& s0 = s->slots[0];
  EXPECT_EQ(s0.offset, 0u);
  EXPECT_EQ(s0.words, 200);
  EXPECT_EQ(s0.repeat_offset, 10);
  EXPECT_EQ(s0.repeat_words, 95);
  EXPECT_EQ(s->slots[1].offset, 402u);
  EXPECT_EQ(s->slots[1].words, 1);
  EXPECT_EQ(s->slots[2].offset, 402u) << "a sample of length 1 reserves no bytes";
  EXPECT_EQ(s->slots[4].offset, 402u);
  EXPECT_EQ(s->slots[3].words, 0x8000);
  EXPECT_EQ(s->slots[5].offset, 408u);
  // Sample 4 has only 4 bytes of sound at 402 to 405; finding its sixth byte at 407 shows that the
  // two extra bytes are copied with it.
  EXPECT_EQ(s->sample_area[402], 5);
  EXPECT_EQ(s->sample_area[407], 10);
  const SampleSlot& w0 = s->slots[10];
  EXPECT_EQ(w0.offset, 408u);
  EXPECT_EQ(w0.words, 128);
  EXPECT_EQ(w0.repeat_offset, 0);
  EXPECT_EQ(w0.repeat_words, 128);
  EXPECT_EQ(s->slots[11].offset, 408u + 256);
  EXPECT_EQ(s->slots[11].words, 1);
  EXPECT_EQ(s->slots[12].offset, 408u + 256) << "a waveform of length 1 reserves none";
  EXPECT_EQ(s->slots[13].offset, 408u + 256 + 8);
}

TEST(Loader, PreparesTheSongAndTheVoices) {
  ModuleSpec spec = basic_module();
  spec.sequences = {sequence_entry({0, 0, 0, 0}, 0), sequence_entry({0, 0, 0, 0}, 9)};
  const auto s = load(write_module(spec));
  EXPECT_EQ(s->speed, 3) << "a speed byte of 0 in the first entry gives speed 3";
  // The song starts with its counters run out: one tick to go, a song position equal to the entry
  // count, and each voice's row position at 64, just past a 64-byte pattern. Keep these together,
  // since the tests that tick a rig expect the first row in the very first tick.
  EXPECT_EQ(s->tick_countdown, 1);
  EXPECT_EQ(s->song_pos, 2u);
  EXPECT_EQ(s->initialised, 0u);
  EXPECT_EQ(s->playing, 0u);
  for (int v = 0; v < voice_count; ++v) {
    // The comparison covers every byte of the Voice, so a start value the loader gives to a field
    // not listed here makes this test fail until it is added.
    Voice expected{};
    expected.channel_no = static_cast<std::uint8_t>(v);
    expected.row_pos = 64;
    expected.vol_speed = expected.vol_countdown = 1;
    expected.vol_seq = silent_entry;
    expected.freq_seq = silent_entry;
    EXPECT_EQ(std::memcmp(&s->voices[v], &expected, sizeof(Voice)), 0) << "voice " << v;
  }
}

// A module laid out like the intro's song: the header numbers and slot offsets it must load as.
TEST(Loader, SongShapedModuleLoadsAsDescribed) {
  ModuleSpec spec;
  spec.sequences.assign(24, sequence_entry({0, 1, 2, 3}, 0));
  spec.sequences[0][entry_speed_at] = 5;
  spec.patterns.assign(12, Block64{});
  spec.freq_seqs.assign(12, Block64{});
  spec.vol_seqs.assign(8, Block64{});
  // The two samples take 384 * 2 + 2 = 770 and 2048 * 2 + 2 = 4098 bytes, so the waveforms begin
  // at 4868 in the sample area and at 2540 + 4868 = 7408 in the image.
  spec.samples[0] = {384, 0, 1, {1, 2, 3}};
  spec.samples[1] = {2048, 0, 1, {4, 5}};
  for (int w = 0; w < 48; ++w) {
    const bool long_wave = w < 32 || w == 40 || w == 42 || w == 43 || w == 46;
    spec.waveforms[w].length_byte = long_wave ? 16 : 8;
    // Each waveform is filled with its own number, so a byte in the sample area tells which
    // waveform it came from. The long ones take 32 bytes and the short ones 16: 4868 + 32 * 32 =
    // 5892, + 8 * 16 = 6020, + 4 * 32 + 4 * 16 = 6212.
    spec.waveforms[w].data.assign(2 * spec.waveforms[w].length_byte, static_cast<std::int8_t>(w));
  }
  const auto image = write_module(spec);
  // These are the nine header fields from byte 4 on. Each table starts where the one before ends:
  // 180 header bytes + 312 = 492, + 768 = 1260, + 768 = 2028, + 512 = 2540.
  const std::uint32_t header[] = {312, 492, 768, 1260, 768, 2028, 512, 2540, 7408};
  for (int f = 0; f < 9; ++f)
    EXPECT_EQ(be32(image, 4 + 4 * f), header[f]) << "field at " << 4 + 4 * f;

  const auto s = load(image);
  EXPECT_EQ(s->seq_count, 24u);
  EXPECT_EQ(s->pattern_count, 12);
  EXPECT_EQ(s->freq_count, 12);
  EXPECT_EQ(s->vol_count, 8);
  EXPECT_EQ(s->speed, 5);
  EXPECT_EQ(s->slots[0].offset, 0u);
  EXPECT_EQ(s->slots[0].words, 384);
  EXPECT_EQ(s->slots[1].offset, 770u);
  EXPECT_EQ(s->slots[1].words, 2048);
  for (int k = 2; k <= 10; ++k) EXPECT_EQ(s->slots[k].offset, 4868u) << "slot " << k;
  EXPECT_EQ(s->slots[10 + 32].offset, 5892u);
  EXPECT_EQ(s->slots[10 + 40].offset, 6020u);
  for (int w = 48; w < 80; ++w) EXPECT_EQ(s->slots[10 + w].offset, 6212u) << "waveform " << w;
  EXPECT_EQ(s->sample_area[770], 4);
  EXPECT_EQ(s->sample_area[6211], 47) << "the last waveform byte is copied";
  EXPECT_EQ(s->sample_area[6212], 0) << "and nothing after it";
  EXPECT_EQ(sample_data_bytes(*s), 6212u);
}

// A spoiler is a plain function pointer, so the lambdas in the table must not capture anything.
struct Rejection {
  const char* name;
  void (*spoil)(std::vector<std::uint8_t>&);
  LoadError expected;
};

// Some cases also fix the order of the checks. 257 entries need 3,341 bytes, far more than the
// image has, yet the count must be reported. The wrapping pattern length, added to its offset of
// 193 in 32 bits, gives 129, which looks as if it were inside the image.
TEST(Loader, RejectsImagesItCannotPlaySafely) {
  const Rejection cases[] = {
      {"three bytes", [](auto& m) { m.resize(3); }, LoadError::not_fc14},
      {"other magic", [](auto& m) { m[3] = '3'; }, LoadError::not_fc14},
      {"text", [](auto& m) { m.assign({'h', 'e', 'l', 'l', 'o', '\n'}); }, LoadError::not_fc14},
      {"shorter than the header", [](auto& m) { m.resize(179); }, LoadError::header_truncated},
      {"seq_length 0", [](auto& m) { put_be32(m, 4, 0); }, LoadError::no_sequences},
      {"seq_length 12", [](auto& m) { put_be32(m, 4, 12); }, LoadError::no_sequences},
      {"257 entries", [](auto& m) { put_be32(m, 4, 257 * 13); }, LoadError::too_many_sequences},
      {"entries past the end", [](auto& m) { put_be32(m, 4, 13 * 200); },
       LoadError::sequences_outside},
      {"pattern offset past the end", [](auto& m) { put_be32(m, 8, 0x7FFFFFFF); },
       LoadError::patterns_outside},
      {"pattern length wraps", [](auto& m) { put_be32(m, 12, 0xFFFFFFC0); },
       LoadError::patterns_outside},
      {"frequency sequences", [](auto& m) { put_be32(m, 20, 64 * 100); },
       LoadError::freq_seqs_outside},
      {"volume sequences", [](auto& m) { put_be32(m, 24, 0xFFFFFFFF); },
       LoadError::vol_seqs_outside},
      {"sample data past the end", [](auto& m) { m.pop_back(); }, LoadError::sample_data_outside},
      {"sample offset past the end", [](auto& m) { put_be32(m, 32, 0xFFFFFFF0); },
       LoadError::sample_data_outside},
      {"81,922 bytes of samples",
       [](auto& m) {
         // Sample lengths are big-endian words, six bytes apart from byte 40. The image holds none
         // of this sound, so the total size has to be judged before the data's bounds.
         m[40] = 0x7F, m[41] = 0xFF;  // 32,767 words: 65,536 bytes
         m[46] = 0x20, m[47] = 0x00;  // 8,192 words: 16,386 bytes
       },
       LoadError::sample_data_too_big},
  };
  const auto good = write_module(basic_module());
  for (const Rejection& c : cases) {
    auto image = good;
    c.spoil(image);
    auto s = std::make_unique<ReplayerState>();
    const LoadError e = player_load(*s, image);
    EXPECT_EQ(e, c.expected) << c.name << ": " << load_error_text(e);
    EXPECT_EQ(s->seq_count, 0u) << c.name << ": a rejected image loads nothing";
    // A successful load puts the end command here, so a zero shows that the rejection came before
    // the tables were prepared.
    EXPECT_EQ(s->vol_seqs[silent_entry], 0) << c.name;
  }
  EXPECT_EQ(check_module({}), LoadError::not_fc14);
  EXPECT_STREQ(load_error_text(LoadError::no_sequences), "seq_length: no sequence entry");
  // The loop steps through the enum by number, so an error's text is checked only if its value
  // lies between these two, and the values must have no gaps.
  for (auto e = LoadError::not_fc14; e <= LoadError::sample_data_outside;
       e = static_cast<LoadError>(static_cast<int>(e) + 1)) {
    const std::string text = load_error_text(e);
    EXPECT_NE(text, "unknown error");
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line: " << text;
  }
}

TEST(Loader, LoadsModulesAtTheLimits) {
  ModuleSpec spec = basic_module();
  // The basic waveform's 32 bytes would push the total over the capacity that the two samples fill
  // exactly.
  spec.waveforms[0] = {};
  spec.sequences.assign(256, sequence_entry({0, 0, 0, 0}, 2));
  spec.samples[0] = {32767, 0, 1, {}};  // 65,536 bytes
  spec.samples[1] = {8191, 0, 1, {}};   // 16,384 bytes: 81,920 in all
  spec.samples[1].data.assign(16384, 0);
  spec.samples[1].data.back() = 42;
  const auto s = load(write_module(spec));
  EXPECT_EQ(s->seq_count, 256u);
  EXPECT_EQ(s->sample_area[sample_data_capacity - 1], 42);
  // An empty slot may stand one past the last byte of the area, because it reserves nothing there.
  EXPECT_EQ(s->slots[10].offset, sample_data_capacity);
}

}  // namespace
}  // namespace replayer::test
