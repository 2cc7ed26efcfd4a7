// The tunnel against its worked numbers: table entries, bit-exactness of the fast table build
// against the plain double-precision loop, the first frames' animation, the colour modes with
// their carries, the colour-mode schedule, whole drawn frames in each mode, and the instruction-set
// versions of the build and the drawing agreeing bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "intro/tunnel.h"
#include "platform/null/null_host.h"

namespace {

using intro::TunnelState;
using intro::TunnelTables;

class TunnelTablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tables = new TunnelTables;
    platform::NullHost host;
    intro::allocate_tunnel_tables(*tables, host);
    TunnelState state;
    state.colour_mode = 7;
    intro::build_tunnel_tables(*tables, state, host.threads());
    colour_mode_after_build = state.colour_mode;
  }
  static void TearDownTestSuite() { delete tables; }

  static int texture(int u, int v) { return intro::texture_value(u, v); }
  static int distance(int x, int y) { return tables->field[intro::field_index(x, y)] & 255; }
  static int angle(int x, int y) { return tables->field[intro::field_index(x, y)] >> 8; }

  static TunnelTables* tables;
  static int colour_mode_after_build;
};
TunnelTables* TunnelTablesTest::tables = nullptr;
int TunnelTablesTest::colour_mode_after_build = 0;

TEST_F(TunnelTablesTest, TextureEntries) {
  EXPECT_EQ(texture(0, 0), 0);
  EXPECT_EQ(texture(37, 1), 9);
  EXPECT_EQ(texture(100, 200), 415);
  EXPECT_EQ(texture(255, 255), 448);
  int largest = 0;
  for (int u = 0; u < 256; ++u)
    for (int v = 0; v < 256; ++v) largest = std::max(largest, texture(u, v));
  EXPECT_EQ(largest, 511);
  EXPECT_EQ(colour_mode_after_build, 1);
}

TEST_F(TunnelTablesTest, DepthAndAngleEntries) {
  struct Case { int x, y, distance, angle; };
  const Case cases[] = {
      {740, 480, 64, 231},  // r = 100, to the right
      {640, 580, 64, 0},    // straight below
      {640, 380, 64, 205},  // straight above
      {540, 480, 64, 25},   // to the left
      {643, 480, 85, -1},   // r = 3
      {641, 480, 0, -1},    // r = 1
      {0, 0, 8, 140},       // r = 800
      {640, 480, 0, 0},     // the axis
  };
  for (const Case& c : cases) {
    EXPECT_EQ(distance(c.x, c.y), c.distance) << c.x << "," << c.y;
    if (c.angle >= 0) {
      EXPECT_EQ(angle(c.x, c.y), c.angle) << c.x << "," << c.y;
    }
  }
}

// The fast build must equal the straightforward formula at every field point.
TEST_F(TunnelTablesTest, DepthAndAngleMatchThePlainLoopEverywhere) {
  int distance_faults = 0, angle_faults = 0;
  for (int x = 0; x < 1280; ++x) {
    for (int y = 0; y < 960; ++y) {
      const int dx = x - 640, dy = y - 480;
      const double r = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      const int d = r == 0.0 ? 0 : static_cast<int>(25.0 * 256 / r) % 256;
      const double a = 2.2 * 256 * std::atan2(static_cast<double>(dx), static_cast<double>(dy)) /
                       std::numbers::pi;
      const int t = static_cast<int>(256.0 - a) & 255;
      distance_faults += distance(x, y) != d;
      angle_faults += angle(x, y) != t;
      if (angle(x, y) != t && angle_faults < 5) ADD_FAILURE() << "angle at " << x << "," << y;
    }
  }
  EXPECT_EQ(distance_faults, 0);
  EXPECT_EQ(angle_faults, 0);
}

// The seam straight above the axis: +pi on one side of column 640, -pi on the other.
TEST_F(TunnelTablesTest, AngleSeamAboveTheAxis) {
  EXPECT_EQ(angle(641, 0), 206);  // theta just below +pi
  EXPECT_EQ(angle(640, 0), 205);  // theta = +pi
  EXPECT_EQ(angle(639, 0), 50);   // theta just above -pi
}

TEST(TunnelAnimation, FirstFrames) {
  struct Expected { double time; int shift, look_x, look_y; };
  const Expected frames[] = {{0.009, 4, 331, 252}, {0.018, 9, 343, 265}, {0.027, 13, 354, 278}};
  TunnelState state;
  for (const Expected& e : frames) {
    intro::animate_tunnel(state);
    EXPECT_NEAR(state.anim_time, e.time, 1e-12);
    EXPECT_EQ(state.shift_x, e.shift);
    EXPECT_EQ(state.shift_y, e.shift);
    EXPECT_EQ(state.look_x, e.look_x);
    EXPECT_EQ(state.look_y, e.look_y);
  }
}

// After a long run the shifts stay reduced (no 32-bit overflow) and keep the right residue.
TEST(TunnelAnimation, ShiftsStayInRangeOnLongRuns) {
  TunnelState state;
  state.anim_time = 5e6;  // trunc(512 * t) would be 2.56e9, past 2^31
  intro::animate_tunnel(state);
  const double full = 512.0 * state.anim_time;
  const int residue = static_cast<int>(std::fmod(std::trunc(full), 256.0));
  EXPECT_EQ(state.shift_x, residue);
  EXPECT_GE(state.look_x, 0);
  EXPECT_LE(state.look_x, 640);
}

TEST(TunnelColour, ModesAndCarries) {
  const auto phi = [](int x, int y) {
    return static_cast<double>(std::atan2(static_cast<float>(y), static_cast<float>(x)));
  };
  struct Case { int mode, c, x, y; std::uint32_t packed; };
  const Case cases[] = {
      {1, 300, 200, 0, 300u * 65536},              // top row: red 0
      {1, 100, 4, 4, 25 + 100u * 65536},           // red 25
      {1, 200, 320, 240, 41 + 200u * 65536},       // red 41
      {1, 255, 0, 2, 128 + 255u * 65536},          // left column: red 128
      {1, 511, 0, 100, 256 + 511u * 65536},        // red 256 carries into green
      {1, 0, 0, 0, 0},
      {2, 200, 8, 8, 200u * 65536},                // blue
      {2, 300, 8, 8, 300u * 65536},                // blue above 255 passes 24 bits
      {3, 200, 8, 8, 200u * 256},                  // green
      {3, 300, 8, 8, 300u * 256},                  // green 44 plus blue 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(intro::tunnel_colour(c.mode, c.c, phi(c.x, c.y)), c.packed)
        << "mode " << c.mode << " value " << c.c;
  EXPECT_EQ(canvas::shown_colour(intro::tunnel_colour(1, 511, phi(0, 100))), 0x00FF0100u);
  EXPECT_EQ(canvas::shown_colour(intro::tunnel_colour(3, 300, phi(8, 8))), 0x00012C00u);
}

// Colour mode 1's red for every drawn point and every texture value against the plain formula.
TEST(TunnelColour, Mode1RedEverywhere) {
  int faults = 0;
  for (int x = 0; x < 640; x += 4)
    for (int y = 0; y < 480; y += 2) {
      const double phi = std::atan2(static_cast<float>(y), static_cast<float>(x));
      for (int c = 0; c < 512; ++c) {
        const auto red = static_cast<std::uint32_t>(std::nearbyint(c * phi / std::numbers::pi));
        faults += intro::tunnel_colour(1, c, phi) != canvas::rgb(red, 0, static_cast<std::uint32_t>(c));
      }
    }
  EXPECT_EQ(faults, 0);
}

TEST(TunnelColour, ScheduleOf480FramesPerMode) {
  TunnelState state;
  state.colour_mode = 1;
  state.colour_countdown = 480;
  // The mode used by frame n is the one in force before that frame's step.
  const auto mode_of_frame = [&](int frame) {
    TunnelState s = state;
    for (int f = 1; f < frame; ++f) intro::step_colour_mode(s);
    return s.colour_mode;
  };
  const int frames[][2] = {{1, 1},   {480, 1},  {481, 2},  {960, 2},  {961, 3},
                           {1440, 3}, {1441, 1}, {1921, 2}};
  for (const auto& f : frames) EXPECT_EQ(mode_of_frame(f[0]), f[1]) << "frame " << f[0];
}

// One frame in each colour mode as draw_tunnel draws it from its packed tables, against the plain
// formula on the tables above: only the raster is lit, every point with its exact colour.
TEST_F(TunnelTablesTest, DrawnFramesMatchThePlainFormula) {
  struct Case { int mode, frame; };
  const Case cases[] = {{1, 3}, {2, 500}, {3, 1000}};
  for (const Case& k : cases) {
    canvas::Canvas canvas;
    TunnelState state;
    state.colour_mode = k.mode;
    for (int frame = 0; frame < k.frame; ++frame) intro::animate_tunnel(state);
    canvas::clear_screen(canvas, 0);
    ASSERT_NE(canvas::begin_drawing(canvas, canvas::screen_output(canvas)), 0);
    intro::draw_tunnel(*tables, state, canvas);
    canvas::end_drawing(canvas);

    int lit = 0, faults = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        std::uint32_t expected = 0;
        if (x % 4 == 0 && y % 2 == 0) {
          const int p = x + state.look_x, q = y + state.look_y;
          const int u = (distance(p, q) + state.shift_x) % 256;
          const int v = (angle(p, q) + state.shift_y) % 256;
          const auto c = static_cast<std::uint32_t>((u * 56 / 256) ^ (v * 505 / 256));
          const double phi = std::atan2(static_cast<float>(y), static_cast<float>(x));
          const auto red = static_cast<std::uint32_t>(std::nearbyint(c * phi / std::numbers::pi));
          const canvas::Colour colours[] = {canvas::rgb(red, 0, c), canvas::rgb(0, 0, c),
                                            canvas::rgb(0, c, 0)};
          expected = canvas::shown_colour(colours[k.mode - 1]);
        }
        const std::uint32_t drawn = canvas.screen[y * 640 + x];
        lit += drawn != 0;
        if (drawn != expected && ++faults <= 5)
          ADD_FAILURE() << "mode " << k.mode << " at " << x << "," << y << ": " << drawn;
      }
    EXPECT_EQ(faults, 0) << "mode " << k.mode;
    EXPECT_GT(lit, 30000) << "mode " << k.mode;
  }
}

// The baseline version against the one this processor runs (the same where that is the baseline):
// the same tables, built on one thread, and the same frames in every colour mode, whole and with
// hidden points.
TEST_F(TunnelTablesTest, TheInstructionSetVersionsAgree) {
  TunnelTables baseline;
  platform::NullHost host;
  intro::allocate_tunnel_tables(baseline, host);
  baseline.level = platform::CpuLevel::baseline;
  TunnelState built;
  intro::build_tunnel_tables(baseline, built, nullptr);
  ASSERT_TRUE(std::equal(baseline.field.begin(), baseline.field.end(), tables->field.begin()));
  ASSERT_EQ(std::memcmp(baseline.point_phi.data(), tables->point_phi.data(),
                        baseline.point_phi.size_bytes()),
            0);

  intro::HiddenPoints hidden;
  for (int j = 0; j < intro::drawn_rows; j += 3) {
    hidden.in_row[j] = true;
    hidden.bits[j * intro::HiddenPoints::row_words] = 0x00FF00FF00FF00FFu;
  }
  for (const int mode : {1, 2, 3}) {
    const intro::HiddenPoints* const hiding[] = {nullptr, &hidden};
    for (const intro::HiddenPoints* h : hiding) {
      canvas::Canvas ours, theirs;
      TunnelState state;
      state.colour_mode = mode;
      for (int frame = 0; frame < 77; ++frame) intro::animate_tunnel(state);
      canvas::begin_drawing(ours, canvas::screen_output(ours));
      canvas::begin_drawing(theirs, canvas::screen_output(theirs));
      intro::draw_tunnel(*tables, state, ours, h);
      intro::draw_tunnel(baseline, state, theirs, h);
      EXPECT_TRUE(std::equal(ours.screen.begin(), ours.screen.end(), theirs.screen.begin()))
          << "mode " << mode << (h != nullptr ? ", with hidden points" : "");
    }
  }
}

}  // namespace
