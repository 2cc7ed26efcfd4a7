// The module writer lays out a consistent header and occupies exactly the bytes each length reserves.
#include "replayer/module_writer.h"
#include "tests/replayer/module_builders.h"

#include <gtest/gtest.h>

namespace replayer {
namespace {

TEST(ModuleWriter, HeaderPointsAtEachSection) {
  ModuleSpec spec;
  spec.sequences = {sequence_entry({0, 0, 0, 0}, 5), sequence_entry({1, 1, 1, 1})};
  spec.patterns.resize(2);
  spec.freq_seqs.resize(3);
  spec.vol_seqs.resize(1);
  spec.samples[0].words = 4;  // 10 bytes
  spec.samples[1].words = 1;  // none
  spec.waveforms[0].length_byte = 200;  // 256 bytes
  spec.waveforms[1].length_byte = 8;    // 16 bytes
  const auto m = write_module(spec);
  EXPECT_EQ(std::string(m.begin(), m.begin() + 4), "FC14");
  EXPECT_EQ(be32(m, 4), 26u);
  EXPECT_EQ(be32(m, 8), 206u);
  EXPECT_EQ(be32(m, 12), 128u);
  EXPECT_EQ(be32(m, 16), 334u);
  EXPECT_EQ(be32(m, 20), 192u);
  EXPECT_EQ(be32(m, 24), 526u);
  EXPECT_EQ(be32(m, 28), 64u);
  EXPECT_EQ(be32(m, 32), 590u);
  EXPECT_EQ(be32(m, 36), 600u);
  EXPECT_EQ(m.size(), 600u + 256 + 16);
  EXPECT_EQ(m[100], 200);
  EXPECT_EQ(m[180 + 12], 5);
}

}  // namespace
}  // namespace replayer
