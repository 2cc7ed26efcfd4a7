// The sequencer: the first active tick, row timing, the song's advance through its entries
// (early pattern ends, speeds, wrap-around), portamento switching in rows and the choice of
// instrument at a note start with its signed range checks.
#include "tests/replayer/fixtures.h"

namespace replayer::test {
namespace {

// Ticks need both `playing` and `initialised`, so each is cleared in turn with the other set. Row
// position 64 is the end of a pattern (32 rows of 2 bytes), where a loaded voice waits; with the
// countdown at 1, the first active tick is therefore a row step that fetches entry 0.
TEST(Sequencer, TicksDoNothingUntilPlaying) {
  ModuleSpec spec = basic_module();
  spec.patterns[0] = pattern_rows({row(24)});
  Rig rig(spec);
  rig.state->playing = 0;
  rig.tick(3);
  EXPECT_EQ(rig.state->tick_countdown, 1);
  EXPECT_EQ(rig.voice(0).row_pos, 64u);
  EXPECT_EQ(rig.rate(0), 0u);
  rig.state->playing = 1;
  rig.state->initialised = 0;
  rig.tick();
  EXPECT_EQ(rig.voice(0).row_pos, 64u);
}

TEST(Sequencer, FirstActiveTickStartsTheSongAtEntryZero) {
  ModuleSpec spec = basic_module();
  spec.sequences = {sequence_entry({1, 0, 0, 0}, 0, {12, 0, 0, 0}, {0, 0, 0, 0}),
                    sequence_entry({0, 0, 0, 0}, 0)};
  spec.patterns = {Block64{}, pattern_rows({row(24)})};
  Rig rig(spec);
  rig.tick();
  EXPECT_EQ(rig.state->song_pos, 0u);
  // Entry 0 has speed byte 0, and with no earlier speed to keep the song runs at 3.
  EXPECT_EQ(rig.state->speed, 3);
  EXPECT_EQ(rig.state->tick_countdown, 3);
  // Patterns are held as byte offsets: pattern 1 x 64 bytes = 64.
  EXPECT_EQ(rig.voice(0).pattern, 64u);
  EXPECT_EQ(rig.voice(0).note_transpose, 12);
  EXPECT_EQ(rig.voice(0).note, 24);
  EXPECT_TRUE(rig.active(0)) << "the note's 0xE2 restarts the channel in the same tick";
  // The stored note stays 24; the transpose of 12 is added when the pitch is looked up, giving
  // index 36.
  EXPECT_EQ(rig.rate(0), rate_of(period_table[36]));
  EXPECT_EQ(rig.volume(0), 63u) << "envelope byte 64 plays as 63";
  // A voice whose first row is empty sends index 0 and volume 0.
  EXPECT_FALSE(rig.active(1));
  EXPECT_EQ(rig.rate(1), rate_of(1712));
  EXPECT_EQ(rig.volume(1), 0u);
  EXPECT_EQ(rig.voice(2).channel_no, 2);
  rig.tick(200);
  EXPECT_EQ(rig.voice(2).channel_no, 2);
}

TEST(Sequencer, RowsFallEverySpeedTicksAndModulationEveryTick) {
  ModuleSpec spec = basic_module();
  spec.sequences = {sequence_entry({0, 0, 0, 0}, 5)};
  spec.patterns[0] = pattern_rows({row(24)});
  spec.vol_seqs[0] = volume_sequence(1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, cmd_end});
  Rig rig(spec);
  // Row steps fall on ticks 1, 6 and 11, each moving the voice 2 bytes on. The volume sequence has
  // speed 1, so its values 1, 2, 3 and so on come one per tick regardless of the rows.
  const std::uint32_t row_after_tick[] = {2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6};
  for (int t = 0; t < 11; ++t) {
    rig.tick();
    EXPECT_EQ(rig.voice(0).row_pos, row_after_tick[t]) << "tick " << t + 1;
    EXPECT_EQ(rig.volume(0), static_cast<std::uint32_t>(std::min(t + 1, 12))) << "tick " << t + 1;
  }
}

// Every pattern ends at row 1, so each row step after the first moves the song on by one entry.
TEST(Sequencer, SongAdvancesOncePerRowStepKeepsSpeedZeroAndWraps) {
  ModuleSpec spec = basic_module();
  spec.sequences = {sequence_entry({0, 0, 0, 0}, 5), sequence_entry({0, 0, 0, 0}, 0),
                    sequence_entry({0, 0, 0, 0}, 2)};
  spec.patterns[0] = pattern_rows({row(24), pattern_end_row()});
  Rig rig(spec);
  struct Step {
    int ticks;
    std::uint32_t song_pos;
    std::uint8_t speed;
  };
  // Each wait is the speed in force before the step: entry 1 comes on tick 6, entry 2 on tick 11
  // because the zero byte kept 5, and the wrap on tick 13 because entry 2 set 2. All four voices
  // end together in each of these steps, yet the song moves by one entry.
  const Step steps[] = {{1, 0, 5}, {5, 1, 5}, {5, 2, 2}, {2, 0, 5}, {5, 1, 5}};
  for (const Step& s : steps) {
    rig.tick(s.ticks);
    EXPECT_EQ(rig.state->song_pos, s.song_pos);
    EXPECT_EQ(rig.state->speed, s.speed);
    EXPECT_EQ(rig.voice(3).row_pos, 2u);
  }
}

TEST(Sequencer, EarlyPatternEndMovesOneVoiceOnAlone) {
  ModuleSpec spec = basic_module();
  spec.sequences = {sequence_entry({0, 1, 0, 0}, 1), sequence_entry({2, 3, 2, 2}, 0, {0, 5})};
  spec.patterns.assign(4, Block64{});
  set_row(spec.patterns[1], 8, pattern_end_row());
  Rig rig(spec);
  // At speed 1 a tick is a row. Ticks 1 to 8 play rows 0 to 7, and tick 9 finds the end mark in
  // row 8, takes entry 1 and plays the first row of the new pattern in that same tick. The other
  // voices have then read 9 rows, 18 bytes.
  rig.tick(8);
  EXPECT_EQ(rig.state->song_pos, 0u);
  rig.tick();
  EXPECT_EQ(rig.state->song_pos, 1u);
  EXPECT_EQ(rig.voice(1).pattern, 3u * 64);
  EXPECT_EQ(rig.voice(1).note_transpose, 5);
  EXPECT_EQ(rig.voice(1).row_pos, 2u);
  for (int v : {0, 2, 3}) {
    EXPECT_EQ(rig.voice(v).pattern, 0u) << "voice " << v << " plays on";
    EXPECT_EQ(rig.voice(v).row_pos, 18u);
  }
  rig.tick(24);  // voice 0 reaches its end first and moves the song on once more
  // This is tick 33. Voices 0, 2 and 3 used up their 32 rows on tick 32, so the song wraps from
  // entry 1 to 0 and they restart together. Voice 1 has read 25 rows of its pattern since tick 9,
  // hence 50 bytes.
  EXPECT_EQ(rig.state->song_pos, 0u);
  EXPECT_EQ(rig.voice(0).pattern, 0u);
  EXPECT_EQ(rig.voice(0).row_pos, 2u);
  EXPECT_EQ(rig.voice(3).row_pos, 2u);
  EXPECT_EQ(rig.voice(1).pattern, 3u * 64);
  EXPECT_EQ(rig.voice(1).row_pos, 50u);
}

TEST(Sequencer, PortamentoOnTheLastRowReadsThePatternThatFollowsInTheTable) {
  ModuleSpec spec = basic_module();
  spec.sequences = {sequence_entry({0, 0, 0, 0}, 1), sequence_entry({2, 2, 2, 2})};
  spec.patterns.assign(3, Block64{});
  // Bit 7 of an info byte takes the portamento from the next row's info byte. For row 31 (bytes 62
  // and 63) that is byte 65, in pattern 1 of the table with value 5, although the song plays
  // pattern 2 next, whose value is 0x77.
  set_row(spec.patterns[0], 31, row(24, 0, 0x80));
  spec.patterns[1] = pattern_rows({info_row(5)});
  spec.patterns[2] = pattern_rows({info_row(0x77)});
  Rig rig(spec);
  rig.tick(32);
  EXPECT_EQ(rig.voice(0).porta_speed, 5);
}

TEST(Sequencer, RowsSwitchPortamento) {
  ModuleSpec spec = basic_module();
  // Row 0: note with portamento 3 (from row 1's info byte); row 1: bare 0x80, which clears it;
  // row 2: no note, bit 7 takes row 3's info byte; row 4: no note, bit 6 switches it off.
  spec.patterns[0] = pattern_rows({row(24, 0, 0x80), {0x80, 3}, info_row(0x80), info_row(33),
                              info_row(0x40), info_row(0)});
  Rig rig(spec);
  rig.tick();
  EXPECT_EQ(rig.voice(0).porta_speed, 3);
  EXPECT_EQ(rig.voice(0).pitch_offset, -3) << "the first call acts, and 1..31 raises the pitch";
  rig.tick();
  EXPECT_EQ(rig.voice(0).porta_speed, 0);
  EXPECT_EQ(rig.voice(0).pitch_offset, 0);
  EXPECT_EQ(rig.voice(0).note, 24) << "0x80 starts no note";
  EXPECT_TRUE(rig.active(0)) << "and leaves the channel on";
  rig.tick();
  EXPECT_EQ(rig.voice(0).porta_speed, 33);
  EXPECT_EQ(rig.voice(0).pitch_offset, 1) << "32 and up lower the pitch by the low five bits";
  rig.tick();
  // 33 is 0x21, with neither bit 7 nor bit 6 set, so when row 3 is played as a row of its own it
  // leaves the portamento alone.
  EXPECT_EQ(rig.voice(0).porta_speed, 33) << "an empty info byte changes nothing";
  rig.tick();
  EXPECT_EQ(rig.voice(0).porta_speed, 0);
  // The speed was still 33 during the tick before, yet the offset has not grown to 2: portamento
  // does not act on every call.
  EXPECT_EQ(rig.voice(0).pitch_offset, 1) << "switching off keeps the offset";
}

// `named_freq` is the frequency sequence that the volume sequence asks for. The two entries are
// the expected choices and are not looked at when `silent` is set.
struct InstrumentCase {
  const char* name;
  int vol_count, freq_count, instrument, sound_transpose, named_freq;
  bool silent;
  std::uint32_t vol_entry, freq_entry;
};

TEST(Sequencer, NoteStartChoosesTheInstrumentWithSignedRangeChecks) {
  // Numbers and counts are compared as signed bytes. A count of 128 reads as -128, so 0 to 127 all
  // lie at or above it. Instrument 63 + 100 = 163 reads as -93, below 164 read as -92, and is
  // accepted. A frequency number out of range becomes the count less one: 5 of 2 gives 1, 3 of 128
  // gives 127, and a count of 0 gives 255. 200 reads as -56, below 2, and is kept.
  const InstrumentCase cases[] = {
      {"valid", 4, 4, 2, 0, 1, false, 2, 1},
      {"sound transpose added", 4, 4, 3, -2, 1, false, 1, 1},
      {"instrument at vol_count", 4, 4, 4, 0, 1, true, 0, 0},
      {"frequency sequence out of range", 4, 2, 1, 0, 5, false, 1, 1},
      {"128 volume sequences: all of 0..127 out of range", 128, 4, 1, 0, 0, true, 0, 0},
      {"128 frequency sequences: 0..127 replaced", 4, 128, 1, 0, 3, false, 1, 127},
      {"instrument 128 and up selects its entry", 164, 4, 63, 100, 0, false, 163, 0},
      {"frequency number 128 and up kept", 4, 2, 1, 0, 200, false, 1, 200},
      {"no frequency sequences: the silent one", 4, 0, 1, 0, 0, false, 1, 255},
  };
  for (const InstrumentCase& c : cases) {
    ModuleSpec spec = basic_module();
    spec.sequences = {sequence_entry({0, 0, 0, 0}, 1, {}, {static_cast<std::int8_t>(c.sound_transpose)})};
    spec.patterns[0] = pattern_rows({row(24, c.instrument)});
    spec.vol_seqs.assign(c.vol_count, volume_sequence(3, c.named_freq, {50}, 7, 2, 9));
    spec.freq_seqs.assign(c.freq_count, block({cmd_start_slot, 10, 0, cmd_end}));
    Rig rig(spec);
    // Marker values that a valid note overwrites or resets, so that the silent cases can show they
    // leave both untouched.
    rig.voice(0).vib_value = 77;
    rig.voice(0).volume_level = 20;
    rig.tick();
    const Voice& v = rig.voice(0);
    if (c.silent) {
      EXPECT_EQ(v.vol_seq, silent_entry) << c.name;
      EXPECT_EQ(v.freq_seq, silent_entry) << c.name;
      EXPECT_EQ(v.vol_speed, 0) << c.name;
      EXPECT_EQ(v.vib_value, 77) << c.name << ": keeps its value";
      EXPECT_EQ(v.volume_level, 20) << c.name;
      EXPECT_FALSE(rig.active(0)) << c.name << ": the channel is switched off";
    } else {
      // The voice points past the five leading bytes of its volume sequence (speed, frequency
      // number and three vibrato values) to the first volume.
      EXPECT_EQ(v.vol_seq, c.vol_entry * 64 + 5) << c.name;
      EXPECT_EQ(v.freq_seq, c.freq_entry * 64) << c.name;
      EXPECT_EQ(v.vol_speed, 3) << c.name;
      EXPECT_EQ(v.vib_speed, 7) << c.name;
      EXPECT_EQ(v.vib_depth, 2) << c.name;
      EXPECT_EQ(v.vib_delay, 8) << c.name << ": loaded as 9, one call used";
    }
  }
}

TEST(Sequencer, AnInvalidInstrumentStaysSilentUntilTheNextValidNote) {
  ModuleSpec spec = basic_module();
  spec.patterns[0] = pattern_rows({row(24), row(24, 5), {}, {}, row(24)});
  Rig rig(spec);
  rig.tick();
  EXPECT_TRUE(rig.active(0));
  // Ticks 2 to 4 play the invalid note and two empty rows, which must not switch the channel back
  // on; the valid note in row 4 does so on tick 5.
  for (int t = 0; t < 3; ++t) {
    rig.tick();
    EXPECT_FALSE(rig.active(0));
  }
  rig.tick();
  EXPECT_TRUE(rig.active(0));
}

}  // namespace
}  // namespace replayer::test
