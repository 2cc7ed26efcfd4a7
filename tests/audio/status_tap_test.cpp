// The status tap: what is heard at a device position (the lead-in, then the tick whose first bytes
// are playing, with the snapshot taken as that tick began), the bound after which it is silent and
// heard as ended, the same bytes and snapshots whatever pieces it is asked for, ticks spread at a
// rate 50 does not divide, and going back to a tick begun.
#include "audio/status_tap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "audio/output.h"

namespace audio {
namespace {

// Every tick holds its number (1, 2, ...) in each byte; a snapshot is the tick begun last.
struct TickSource final : SoundSource {
  std::uint64_t bytes = 0;
  void render(std::span<std::uint8_t> out) override {
    for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(bytes++ / tick_bytes + 1);
  }
  static StatusTap::Snapshot take(void* self) {
    const auto& s = *static_cast<const TickSource*>(self);
    return (s.bytes + tick_bytes - 1) / tick_bytes + 100;
  }
};

std::vector<std::uint8_t> tapped(StatusTap& tap, std::size_t bytes, std::size_t piece) {
  std::vector<std::uint8_t> out(bytes);
  for (std::size_t at = 0; at < bytes; at += piece)
    tap.render(std::span(out).subspan(at, std::min(piece, bytes - at)));
  return out;
}

TEST(StatusTap, HeardIsTheTickAtTheDevicePositionAfterTheLeadIn) {
  TickSource source;
  StatusTap tap;
  tap.reset(source, TickSource::take, &source);
  tapped(tap, 5 * tick_bytes, half_bytes);
  // (device bytes, lead-in, ticks heard before, snapshot)
  struct Case { std::uint64_t device; bool lead_in; std::uint64_t ticks, snapshot; };
  const Case cases[] = {
      {0, true, 0, 100},                        // before the source's first tick: reset's
      {LeadIn::bytes - 4, true, 0, 100},
      {LeadIn::bytes, false, 0, 101},
      {LeadIn::bytes + tick_bytes - 4, false, 0, 101},
      {LeadIn::bytes + 2 * tick_bytes, false, 2, 103},
      {LeadIn::bytes + 40 * tick_bytes, false, 40, 105},  // past what was rendered: the newest
  };
  for (const Case& c : cases) {
    const StatusTap::Heard h = tap.heard(c.device);
    EXPECT_EQ(h.lead_in, c.lead_in) << c.device;
    EXPECT_EQ(h.ticks, c.ticks) << c.device;
    EXPECT_EQ(h.frames, c.lead_in ? 0 : (c.device - LeadIn::bytes) / 4) << c.device;
    EXPECT_EQ(h.snapshot, c.snapshot) << c.device;
    EXPECT_FALSE(h.ended) << c.device;
  }
}

// At a rate that 50 does not divide, ticks of 441 and 442 frames take turns (tick k begins at
// frame floor(k x rate / 50)); the tap runs each at its first byte and hears it there, after a
// lead-in of 400 ms at that rate.
TEST(StatusTap, AtAnotherRateTicksBeginWhereTheRateSpreadsThem) {
  constexpr std::uint32_t rate = 22'075;
  struct CountingSource final : SoundSource {
    std::uint64_t bytes = 0;
    void render(std::span<std::uint8_t> out) override { bytes += out.size(); }
    static StatusTap::Snapshot take(void* self) {
      return static_cast<const CountingSource*>(self)->bytes;
    }
  } source;
  StatusTap tap;
  tap.reset(source, CountingSource::take, &source, StatusTap::no_limit, rate);
  std::vector<std::uint8_t> out(tick_start(10, rate) * platform::sound_frame_bytes);
  tap.render(out);  // split by the tap at every tick's end: a snapshot after each whole tick
  const std::uint64_t lead_in = LeadIn::bytes_at(rate);
  EXPECT_EQ(lead_in, 35'320u);  // 8,830 frames
  for (std::uint64_t k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const std::uint64_t begins = lead_in + tick_start(k, rate) * platform::sound_frame_bytes;
    EXPECT_EQ(tick_start(k + 1, rate) - tick_start(k, rate), k % 2 == 0 ? 441u : 442u);
    EXPECT_EQ(tap.heard(begins).ticks, k);
    EXPECT_EQ(tap.heard(begins).snapshot, tick_start(k + 1, rate) * platform::sound_frame_bytes);
    if (k > 0) {
      EXPECT_EQ(tap.heard(begins - 4).ticks, k - 1);
    }
  }
}

TEST(StatusTap, AfterItsBoundItIsSilentAndHeardAsEnded) {
  TickSource source;
  StatusTap tap;
  tap.reset(source, TickSource::take, &source, 3);
  const std::vector<std::uint8_t> out = tapped(tap, 6 * tick_bytes, 1'000);
  EXPECT_EQ(out[3 * tick_bytes - 1], 3);
  EXPECT_TRUE(std::all_of(out.begin() + 3 * tick_bytes, out.end(),
                          [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(source.bytes, 3u * tick_bytes) << "no tick is asked of the source after the bound";
  EXPECT_FALSE(tap.heard(LeadIn::bytes + 3 * tick_bytes - 4).ended);
  EXPECT_TRUE(tap.heard(LeadIn::bytes + 3 * tick_bytes).ended);
}

TEST(StatusTap, AnyPiecesGiveTheSameBytesAndSnapshots) {
  TickSource whole_source;
  StatusTap whole;
  whole.reset(whole_source, TickSource::take, &whole_source);
  const std::vector<std::uint8_t> expected = tapped(whole, 7 * tick_bytes, 7 * tick_bytes);
  for (const std::size_t piece : {4u, 3'524u, 3'532u, 35'280u}) {
    TickSource source;
    StatusTap tap;
    tap.reset(source, TickSource::take, &source);
    EXPECT_EQ(tapped(tap, 7 * tick_bytes, piece), expected) << piece;
    for (std::uint64_t t = 0; t < 7; ++t)
      EXPECT_EQ(tap.heard(LeadIn::bytes + t * tick_bytes).snapshot, 101 + t) << piece;
  }
}

// Back to the first frame of a tick it has begun, the source going back with it: the ticks from
// there run again and their snapshots are taken again (here the source's second take adds 100);
// a frame inside a tick, or a tick not begun, is refused and changes nothing.
TEST(StatusTap, RewindsToTheStartOfATickItHasBegun) {
  struct RewindingTicks final : SoundSource {
    TickSource ticks;
    std::uint64_t added = 0;
    void render(std::span<std::uint8_t> out) override { ticks.render(out); }
    bool rewind(std::uint64_t frame) override {
      ticks.bytes = frame * platform::sound_frame_bytes;
      added = 100;
      return true;
    }
    static StatusTap::Snapshot take(void* self) {
      auto& s = *static_cast<RewindingTicks*>(self);
      return TickSource::take(&s.ticks) + s.added;
    }
  } source;
  StatusTap tap;
  tap.reset(source, RewindingTicks::take, &source);
  tapped(tap, 6 * tick_bytes + tick_bytes / 2, tick_bytes / 2);
  for (const std::uint64_t frame : {3 * tick_frames + 1, 7 * tick_frames}) {
    EXPECT_FALSE(tap.rewind(frame)) << frame;
    EXPECT_EQ(source.added, 0u) << frame;
  }
  ASSERT_TRUE(tap.rewind(3 * tick_frames));
  const std::vector<std::uint8_t> again = tapped(tap, 2 * tick_bytes, 1'000);
  EXPECT_EQ(again.front(), 4) << "the fourth tick's bytes, made again";
  EXPECT_EQ(tap.heard(LeadIn::bytes + 2 * tick_bytes).snapshot, 103u);
  EXPECT_EQ(tap.heard(LeadIn::bytes + 3 * tick_bytes).snapshot, 204u);
  EXPECT_EQ(tap.heard(LeadIn::bytes + 4 * tick_bytes).snapshot, 205u);
  EXPECT_EQ(tap.heard(LeadIn::bytes + 6 * tick_bytes).snapshot, 205u) << "the newest, beyond";
}

}  // namespace
}  // namespace audio
