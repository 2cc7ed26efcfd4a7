// The tunnel background: its XOR texture, its precomputed tables (depth and angle of every field
// point, the angles of the drawn points), its per-frame animation state, and the four operations
// the frame loop calls on them. Every result is bit-exact: double precision, truncation toward
// zero, AND 255 on two's complement, single-precision arc tangent for colour mode 1. The hottest
// loops come in one version per instruction-set level (tunnel_kernels.h), all giving the same
// values. Main thread only, but for the table build's second thread.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "canvas/canvas.h"
#include "platform/host.h"

namespace intro {

constexpr int texture_size = 256;
constexpr int screen_width = 640;
constexpr int screen_height = 480;
constexpr double distance_ratio = 25.0;
constexpr double angle_ratio = 2.2;

// The field: twice the screen's size each way, its point [640][480] on the tube's axis.
constexpr int field_width = 2 * screen_width;    // 1,280 columns p
constexpr int field_height = 2 * screen_height;  // 960 rows q

// The drawn grid: every fourth column of every second row, the tunnel's raster on the screen.
constexpr int drawn_columns = screen_width / 4;  // 160
constexpr int drawn_rows = screen_height / 2;    // 240
constexpr canvas::Lattice tunnel_raster{4, 2};

// Where field point [p][q] lies in TunnelTables::field: grouped by column phase p % 4, then row
// by row. A frame reads the columns p = x + look_x with x a multiple of 4, all of one phase, so
// each drawn row is one run of 160 neighbouring entries and the rows follow at a fixed step.
constexpr std::size_t field_index(int p, int q) {
  return (std::size_t(p % 4) * field_height + std::size_t(q)) * (field_width / 4) +
         std::size_t(p / 4);
}

// The value of texture point [u][v] (u, v in 0..255), 0..511: the XOR texture. Two products and
// shifts per point cost less than reading a table of it in every frame.
constexpr std::int32_t texture_value(std::int32_t u, std::int32_t v) {
  return (u * 56 / 256) ^ (v * 505 / 256);
}

// What a frame reads, kept small because the rest of the frame (the picture, the presentation)
// pushes it out of the cache every frame: 2.5 MB of field, of which a frame reads 77 KB.
struct TunnelTables {
  // The depth and angle coordinates (0..255 each) of field point [p][q], packed as
  // depth + 256 * angle at field_index(p, q).
  std::span<std::uint16_t> field;
  // Colour mode 1's single-precision angle atan2f(y, x) of each drawn screen point, row by row:
  // [y / 2][x / 4] at (y / 2) * drawn_columns + x / 4. Filled with the field, so a frame computes
  // no arc tangent.
  std::span<float> point_phi;

  platform::MemoryBlock block;  // field and point_phi
  // The instruction-set level whose version of the loops builds and draws the tables.
  platform::CpuLevel level = platform::CpuLevel::baseline;
};

struct TunnelState {
  double anim_time = 0.0;
  double speed_x = 2.0;
  double speed_y = 2.0;
  std::int32_t shift_x = 0;  // kept reduced modulo 256 (only its residue is ever used)
  std::int32_t shift_y = 0;
  std::int32_t look_x = 0;   // 0..640
  std::int32_t look_y = 0;   // 0..480
  std::int32_t colour_mode = 1;
  std::int32_t colour_countdown = 480;
};

constexpr int colour_mode_frames = 480;

// Sizes every table, all entries 0: one block of 4 MB from the host (in huge pages where the system
// offers them), for the host's processor. Throws std::bad_alloc when there is no memory.
void allocate_tunnel_tables(TunnelTables& tables, platform::Host& host);

// Fills the field and point_phi, and sets colour_mode to 1 (and touches no other member of the
// state). Shares the work with a second thread where `threads` gives one.
void build_tunnel_tables(TunnelTables& tables, TunnelState& state, platform::Threads* threads);

// Advances anim_time by 0.009 and computes this frame's shifts and look offsets.
void animate_tunnel(TunnelState& state);

// Raster points that something drawn over the tunnel hides: point (4 * i, 2 * j) when bit i % 64
// of bits[j * row_words + i / 64] is set; in_row[j] when row j has any.
struct HiddenPoints {
  static constexpr int row_words = (drawn_columns + 63) / 64;
  std::array<std::uint64_t, std::size_t{drawn_rows} * row_words> bits{};
  std::array<bool, drawn_rows> in_row{};
};

// Plots the 38,400 drawn points into the screen (drawing on the screen must have begun), or
// those of them not `hidden`.
void draw_tunnel(const TunnelTables& tables, const TunnelState& state, canvas::Canvas& canvas,
                 const HiddenPoints* hidden = nullptr);

// One frame off colour_countdown; at 0 the next colour mode 1 -> 2 -> 3 -> 1.
void step_colour_mode(TunnelState& state);

// The colour of texture value c at screen point (x, y) in the given mode (for tests and tools;
// draw_tunnel computes the same from its tables). phi is atan2f(y, x) widened to double.
canvas::Colour tunnel_colour(std::int32_t mode, std::int32_t c, double phi);

}  // namespace intro
