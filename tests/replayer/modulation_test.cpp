// Voice modulation: every frequency-sequence and envelope command with its worked numbers,
// vibrato, portamento, pitch bend, volume slide, the period limits, reads past an entry's end,
// and bounded runs of bad sequences that would otherwise never end a tick.
#include <vector>

#include "tests/replayer/fixtures.h"

namespace replayer::test {
namespace {

constexpr int slow_song = 255;  // one row step only in the first 255 ticks

// Voice 0 plays `note` with instrument 0 in the first tick; frequency sequences and volume
// sequence 0 as given (the volume sequence defaults to speed 1, full volume).
ModuleSpec one_note(std::vector<Block64> freq_seqs, int note = 24,
                    Block64 vol = volume_sequence(1, 0, {64, cmd_end})) {
  // Voices 1 to 3 play the empty pattern 1, and the rows after the first are empty too, so nothing
  // restarts voice 0's note while a test counts ticks.
  ModuleSpec m = basic_module();
  m.sequences = {sequence_entry({0, 1, 1, 1}, slow_song)};
  m.patterns = {pattern_rows({row(note)}), Block64{}};
  m.freq_seqs = std::move(freq_seqs);
  m.vol_seqs = {vol};
  return m;
}

// Ticks once per element and checks the period sent to channel 0.
void expect_periods(Rig& rig, const std::vector<std::uint16_t>& periods, const char* what) {
  // The mixer holds a rate, not a period, so the expected period goes through the same
  // whole-number division. Ticks carry on from wherever the rig stands, while the tick number in a
  // message counts from this call.
  for (std::size_t t = 0; t < periods.size(); ++t) {
    rig.tick();
    EXPECT_EQ(rig.rate(0), rate_of(periods[t])) << what << ", tick " << t + 1;
  }
}

TEST(FrequencySequence, ArpeggioLoopsWithE0) {
  std::vector<Block64> seqs = {
      block({cmd_start_slot, 0x1C, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, cmd_loop, 2})};
  ModuleSpec spec = one_note(seqs, 24);
  // Slot 0x1C is 28, which is waveform 18 as waveforms begin at slot 10. It needs a length,
  // because starting an empty slot leaves the channel off.
  spec.waveforms[18].length_byte = 8;
  Rig rig(spec);
  const std::uint16_t up = period_table[27], base = period_table[24];
  expect_periods(rig, {up, up, up, up, up, base, base, base, base, base, up, up, up, up, up, base},
                 "note + 3 for five ticks, the note for five");
  EXPECT_EQ(rig.channel(0).play_start, rig.state->sample_area + rig.state->slots[28].offset);
  EXPECT_TRUE(rig.active(0));
}

TEST(FrequencySequence, AbsoluteNoteValuesIgnoreTheNote) {
  for (int note : {10, 30}) {
    // The top bit marks an absolute value: 0xA7 AND 0x7F is 39. The position stays on the end
    // command at byte 4, so later ticks keep the last value.
    Rig rig(one_note({block({cmd_start_slot, 0, 0xA7, 0xA7, cmd_end})}, note));
    expect_periods(rig, {180, 180, 180, 180}, "index 39 whatever the note");
    EXPECT_EQ(rig.voice(0).freq_pos, 4) << "stopped at the end";
  }
}

TEST(FrequencySequence, RelativeNoteWrapsAt256AndTakesTheLowSevenBits) {
  ModuleSpec spec = one_note({block({cmd_start_slot, 10, 16, cmd_end})}, 100);
  spec.sequences[0][1] = 24;  // voice 0 note transpose: 16 + 100 + 24 = 140 -> index 12
  Rig rig(spec);
  expect_periods(rig, {856}, "index 12");
}

TEST(FrequencySequence, CommandsAtAnEntrysEndReadTheNextEntry) {
  // Tick 2 jumps to byte 62, takes the vibrato speed from byte 63 and its depth from byte 64,
  // which is the next entry's first, then the note value at 65. The position is not brought back
  // into one entry and ends at 66.
  Block64 first = block({cmd_start_slot, 10, 0, cmd_loop, 62});
  first[62] = cmd_vibrato;
  first[63] = 2;
  Rig rig(one_note({first, block({5, 0x8C})}));
  rig.tick(2);
  EXPECT_EQ(rig.voice(0).vib_speed, 2);
  EXPECT_EQ(rig.voice(0).vib_depth, 5);
  EXPECT_EQ(rig.voice(0).freq_value, 0x8C);
  EXPECT_EQ(rig.voice(0).freq_pos, 66);
}

TEST(FrequencySequence, HoldCountsTheTickThatReadsIt) {
  // Tick 1 plays 0x81. Tick 2 reads the hold and is already the first of its five, so tick 7 is
  // the first to read on.
  Rig rig(one_note({block({cmd_start_slot, 10, 0x81, cmd_hold, 5, 0x82, cmd_end})}));
  const std::uint16_t a = period_table[1], b = period_table[2];
  expect_periods(rig, {a, a, a, a, a, a, b}, "held for ticks 2 to 6");
  Rig zero(one_note({block({cmd_start_slot, 10, 0x81, cmd_hold, 0, 0x82, cmd_end})}));
  expect_periods(zero, {a, b}, "a count of 0 reads on at once");
}

TEST(FrequencySequence, LoopTargetIsTakenAsANoteValue) {
  // Tick 2 jumps to byte 6, where the end command is not obeyed but played as 0xE1 AND 0x7F = 97;
  // tick 3 then reads 0x87. This holds for the end command: a vibrato or hold at a loop target
  // still runs as a command, as other tests here rely on.
  Rig rig(one_note({block({cmd_start_slot, 10, 0x85, cmd_loop, 6, 0, cmd_end, 0x87, cmd_end})}));
  expect_periods(rig, {period_table[5], period_table[97], period_table[7]},
                 "0xE1 behind 0xE0 is index 97");
}

TEST(FrequencySequence, SlotCommands) {
  ModuleSpec spec = one_note({block({cmd_start_slot, 70, 0, cmd_change_slot, 11, 0, cmd_off, 1,
                                     2, 0x81, cmd_end})});
  // Sample 0 is here only to move slot 6 away from offset 0: 4 words reserve 10 bytes.
  spec.samples[0] = {4, 0, 1, {}};
  spec.samples[6] = {8, 4, 2, {}};
  spec.waveforms[1].length_byte = 4;
  Rig rig(spec);
  const SampleSlot& six = rig.state->slots[6];
  const std::int8_t* area = rig.state->sample_area;
  rig.tick();  // 0xE2 70: slot 6 (70 AND 63), whole once, then its repeat part
  EXPECT_TRUE(rig.active(0));
  EXPECT_EQ(six.offset, 10u);
  EXPECT_EQ(rig.channel(0).play_start, area + 10);
  EXPECT_EQ(rig.channel(0).play_length, 16u);
  // The repeat offset counts bytes but the repeat length counts words: offset 4 gives 10 + 4 = 14,
  // and 2 words give 4 bytes.
  EXPECT_EQ(rig.channel(0).start, area + 14);
  EXPECT_EQ(rig.channel(0).length, 4u);
  rig.tick();  // 0xE4 11: the registers change, the playing region does not
  EXPECT_EQ(rig.channel(0).start, area + rig.state->slots[11].offset);
  EXPECT_EQ(rig.channel(0).length, 8u);
  EXPECT_EQ(rig.channel(0).play_start, area + 10);
  EXPECT_EQ(rig.voice(0).freq_pos, 6);
  rig.tick();  // 0xE9: off, two bytes skipped, then a note value
  EXPECT_FALSE(rig.active(0));
  EXPECT_EQ(rig.rate(0), rate_of(period_table[1]));
}

TEST(FrequencySequence, ChannelStaysOffWithoutAStart) {
  Rig plain(one_note({block({5, cmd_end})}));
  plain.tick(3);
  EXPECT_FALSE(plain.active(0)) << "a sequence that starts with a note value";
  Rig empty_slot(one_note({block({cmd_start_slot, 3, 0, cmd_end})}));
  empty_slot.tick();
  EXPECT_FALSE(empty_slot.active(0)) << "0xE2 on a slot of length 0";
}

TEST(FrequencySequence, NextSequenceChains) {
  // The chained sequences have no start command, so they change the note while the sound runs on.
  // The jump and the first value behind it fall in one tick, and the voice stores the sequence as
  // a byte offset, entry number times 64.
  ModuleSpec spec = one_note({block({cmd_start_slot, 10, 0x81, cmd_next_sequence, 1}),
                              block({0x82, cmd_next_sequence, 2}),
                              block({0x83, cmd_next_sequence, 1})});
  Rig rig(spec);
  const std::uint16_t p1 = period_table[1], p2 = period_table[2], p3 = period_table[3];
  expect_periods(rig, {p1, p2, p3, p2, p3}, "1, then 2, 3, 2, 3");
  EXPECT_EQ(rig.voice(0).freq_seq, 2u * 64);
}

TEST(PitchBend, StepsOnEveryOtherCallFromLoading) {
  // The bend byte is signed and is subtracted: 0xFE is -2, so each step adds 2 to the period. The
  // time of 3 counts steps, not ticks. The command is read in tick 2, but the steps fall in ticks
  // 3, 5 and 7.
  Rig rig(one_note({block({cmd_start_slot, 10, 0x81, cmd_bend, 0xFE, 3, 0x81, cmd_end})}));
  const std::int16_t expected[] = {0, 0, 2, 2, 4, 4, 6, 6, 6};
  for (std::int16_t e : expected) {
    rig.tick();
    EXPECT_EQ(rig.voice(0).pitch_offset, e);
  }
  EXPECT_EQ(rig.voice(0).bend_time, 0);
  EXPECT_EQ(rig.rate(0), rate_of(period_table[1] + 6));
}

struct PeriodCase {
  int index;
  std::int16_t pitch_offset;
  std::uint16_t period;
};

TEST(Period, LimitedTo113And3424AsUnsigned) {
  const PeriodCase cases[] = {
      {0, -2000, 3424},  // 65,248 after wrapping: the top limit, not the bottom
      {47, -10, 113}, {47, 20, 133}, {0, 1712, 3424}, {60, 0, 3424}, {50, 0, 113},
  };
  for (const PeriodCase& c : cases) {
    Rig rig(one_note({block({cmd_start_slot, 10, 0x80 | c.index, cmd_end})}));
    rig.tick();
    // The first tick starts the note; the second finds the sequence at its end and works out the
    // period again from the same index and this offset.
    rig.voice(0).pitch_offset = c.pitch_offset;
    rig.tick();
    EXPECT_EQ(rig.rate(0), rate_of(c.period)) << "index " << c.index << ", " << c.pitch_offset;
  }
}

TEST(Vibrato, RunsDownThenUpWithTheBottomHeldTwice) {
  Rig rig(one_note({block({cmd_start_slot, 10, 0x85, cmd_end})}, 24,
                   volume_sequence(1, 0, {64}, 1, 4, 0)));
  // The position starts at the depth, 4, and moves between 0 and twice the depth. The period
  // offset is the position minus the depth, so tick 1 gives 1280 + 16 * (3 - 4) = 1264. The turn
  // at 0 takes two ticks and the turn at 8 only one.
  const int positions[] = {3, 2, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1};
  for (int p : positions) {
    rig.tick();
    EXPECT_EQ(rig.voice(0).vib_value, p);
    EXPECT_EQ(rig.rate(0), rate_of(1280 + 16 * (p - 4))) << "index 5 scales the offset by 16";
  }
}

TEST(Vibrato, ScalingByOctaveAndDelay) {
  struct Case {
    int index;
    int scale;
  };
  // Indices 11 and 12 stand on either side of an octave border, where the factor halves: an offset
  // of -3 becomes -48 and then -24.
  for (const Case c : {Case{11, 16}, Case{12, 8}, Case{24, 4}, Case{36, 2}, Case{46, 2},
                       Case{72, 1}}) {
    Rig rig(one_note({block({cmd_start_slot, 10, 0x80 | c.index, cmd_end})}, 24,
                     volume_sequence(1, 0, {64}, 3, 10, 0)));
    rig.tick();  // position 7, offset -3
    EXPECT_EQ(rig.rate(0), rate_of(period_table[c.index] - 3 * c.scale)) << "index " << c.index;
  }
  Rig delayed(one_note({block({cmd_start_slot, 10, 0x85, cmd_end})}, 24,
                       volume_sequence(1, 0, {64}, 1, 4, 10)));
  expect_periods(delayed, std::vector<std::uint16_t>(10, 1280), "ten calls without vibrato");
  expect_periods(delayed, {1280 - 16}, "then position 3");
}

TEST(Envelope, HoldThenTheUsualCountdown) {
  Rig rig(one_note({block({cmd_start_slot, 10, 0, cmd_end})}, 24,
                   volume_sequence(2, 0, {10, cmd_hold, 5, 20, cmd_end})));
  for (int t = 1; t <= 9; ++t) {
    rig.tick();
    EXPECT_EQ(rig.volume(0), 10u) << "tick " << t;
  }
  rig.tick();
  EXPECT_EQ(rig.volume(0), 20u);
}

TEST(Envelope, LoopTargetsCountFromTheSequencesFirstByte) {
  struct Case {
    std::vector<int> envelope;
    std::vector<std::uint32_t> volumes;
  };
  const Case cases[] = {
      {{1, 2, cmd_loop, 5}, {1, 2, 1, 2, 1}},
      {{1, 2, 3, 4, 5, 6, 7, cmd_loop, 10}, {1, 2, 3, 4, 5, 6, 7, 6, 7, 6}},
  };
  for (const Case& c : cases) {
    Block64 vol = volume_sequence(1, 0, {});
    for (std::size_t i = 0; i < c.envelope.size(); ++i)
      vol[5 + i] = static_cast<std::uint8_t>(c.envelope[i]);
    Rig rig(one_note({block({cmd_start_slot, 10, 0, cmd_end})}, 24, vol));
    for (std::size_t t = 0; t < c.volumes.size(); ++t) {
      rig.tick();
      EXPECT_EQ(rig.volume(0), c.volumes[t]) << "tick " << t + 1;
    }
  }
  // A target below 5 moves the position on by up to 255 bytes, into the entries that follow.
  ModuleSpec spec = one_note({block({cmd_start_slot, 10, 0, cmd_end})}, 24,
                             volume_sequence(1, 0, {9, cmd_loop, 2}));
  // The target is reduced by 5 in one byte, so 2 - 5 becomes 253. Byte 253 + 5 = 258 is byte 2 of
  // entry 4, so the table needs five entries for the read to find the 33.
  spec.vol_seqs.resize(5);
  spec.vol_seqs[4][2] = 33;  // envelope position 253 lies at byte 258 of the table
  Rig far(spec);
  far.tick(2);
  EXPECT_EQ(far.voice(0).vol_pos, 254);
  EXPECT_EQ(far.voice(0).volume_level, 33);
}

TEST(Envelope, ValuesThatAreNotCommandsAreVolumes) {
  // The list leaves out loop, end, hold and bend, which an envelope obeys; other command bytes of
  // the frequency sequences are plain volumes here. The voice keeps the raw value, and only what
  // goes to the channel is capped at 63.
  for (int b : {0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE9, 0xEB, 0xFF}) {
    Rig rig(one_note({block({cmd_start_slot, 10, 0, cmd_end})}, 24,
                     volume_sequence(1, 0, {b, 7, cmd_end})));
    rig.tick();
    EXPECT_EQ(rig.voice(0).volume_level, b);
    EXPECT_EQ(rig.volume(0), 63u);
    rig.tick();
    EXPECT_EQ(rig.volume(0), 7u) << std::hex << b;
  }
}

TEST(Envelope, SpeedZeroStepsEvery256Ticks) {
  Rig rig(one_note({block({cmd_start_slot, 10, 0, cmd_end})}, 24,
                   volume_sequence(0, 0, {10, 20, cmd_end})));
  // A countdown loaded with 0 wraps to 255 at the next tick and needs 256 ticks to run out. The
  // song takes its second row in tick 256, but that row is empty and leaves the envelope alone.
  rig.tick(256);
  EXPECT_EQ(rig.volume(0), 10u);
  rig.tick();
  EXPECT_EQ(rig.volume(0), 20u);
}

TEST(VolumeSlide, RisesEveryOtherCallWhileTheEnvelopeWaits) {
  Rig rig(one_note({block({cmd_start_slot, 10, 0, cmd_end})}, 24,
                   volume_sequence(1, 0, {10, cmd_bend, 2, 10, 50, cmd_end})));
  rig.tick();
  EXPECT_EQ(rig.volume(0), 10u);
  for (int t = 2; t <= 20; ++t) {
    rig.tick();
    EXPECT_EQ(rig.volume(0), 10u + 2 * (t / 2)) << "tick " << t;
  }
  EXPECT_EQ(rig.voice(0).slide_time, 0);
  rig.tick();
  EXPECT_EQ(rig.volume(0), 50u) << "the envelope resumes where it stood";
}

TEST(VolumeSlide, FallingBelowZeroEndsTheSlideAndTimeZeroWraps) {
  Rig down(one_note({block({cmd_start_slot, 10, 0, cmd_end})}, 24,
                    volume_sequence(1, 0, {5, cmd_bend, 0xFD, 5, 30, cmd_end})));
  const std::uint32_t volumes[] = {5, 2, 2, 0, 30};
  for (std::uint32_t v : volumes) {
    down.tick();
    EXPECT_EQ(down.volume(0), v);
  }
  Rig wrap(one_note({block({cmd_start_slot, 10, 0, cmd_end})}, 24,
                    volume_sequence(1, 0, {5, cmd_bend, 0xFF, 0, cmd_end})));
  wrap.tick(2);
  EXPECT_EQ(wrap.voice(0).slide_time, 255);
  EXPECT_EQ(wrap.volume(0), 4u);
}

TEST(Tables, ReadsPastTheEndOfATableFindTheEndCommand) {
  Rig rig(one_note({block({cmd_start_slot, 10, 0x81, 0x82, cmd_end})}, 24,
                   volume_sequence(1, 0, {30, 40, cmd_end})));
  rig.tick();
  Voice& v = rig.voice(0);
  // With these positions both reads fall behind their tables, so they must act like a sequence
  // that has ended: the positions do not move and the last values stay.
  v.freq_pos = 0xFFFF;
  v.vol_pos = 0xFFFF;
  rig.tick();
  EXPECT_EQ(v.freq_pos, 0xFFFF);
  EXPECT_EQ(v.freq_value, 0x81);
  EXPECT_EQ(v.volume_level, 30);
  // Only the command itself lies inside the table here. Its operand is read from behind the end,
  // so the end byte 0xE1 serves as a sequence number.
  v.freq_seq = silent_entry + 63;  // the last byte of the table: 0xE7 q reads 0xE1 as q
  rig.state->freq_seqs[table_bytes - 1] = cmd_next_sequence;
  v.freq_pos = 0;
  rig.tick();
  EXPECT_EQ(v.freq_seq, 0xE1u * 64);
}

// Sequences that would loop forever within one tick end that sequence's step instead.
TEST(BadSequences, LoopsAreBoundedWithinATick) {
  // In each ring the first tick plays 0x81 and the second meets commands that lead only to one
  // another. Giving up must leave the last note value and its period as they were. If the bound
  // were lost, the test would hang rather than fail.
  const std::vector<Block64> rings[] = {
      {block({cmd_start_slot, 10, 0x81, cmd_next_sequence, 1}), block({cmd_next_sequence, 2}),
       block({cmd_next_sequence, 1})},
      {block({cmd_start_slot, 10, 0x81, cmd_hold, 0, cmd_loop, 3})},
      {block({cmd_start_slot, 10, 0x81, cmd_next_sequence, 1}), block({cmd_next_sequence, 1})},
  };
  for (const auto& seqs : rings) {
    Rig rig(one_note(seqs));
    rig.tick(3);
    EXPECT_EQ(rig.voice(0).freq_value, 0x81);
    EXPECT_EQ(rig.rate(0), rate_of(period_table[1]));
  }
  Rig envelope(one_note({block({cmd_start_slot, 10, 0, cmd_end})}, 24,
                        volume_sequence(1, 0, {cmd_loop, 5})));
  // This envelope never supplies a volume, so the level is set before the first tick. It also has
  // to survive the start of the note, which takes place in that tick.
  envelope.voice(0).volume_level = 12;
  envelope.tick(3);
  EXPECT_EQ(envelope.volume(0), 12u);
}

}  // namespace
}  // namespace replayer::test
