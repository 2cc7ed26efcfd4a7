// The tunnel background: its precomputed tables (texture, depth and angle of every field point),
// its per-frame animation state, and the four operations the frame loop calls on them.
// Every result is bit-exact: double precision, truncation toward zero, AND 255 on two's
// complement, single-precision arc tangent for colour mode 1. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "canvas/canvas.h"

namespace intro {

constexpr int texture_size = 256;
constexpr int screen_width = 640;
constexpr int screen_height = 480;
constexpr double distance_ratio = 25.0;
constexpr double angle_ratio = 2.2;

// Second-index sizes of the tables (each has one row and one column more than it fills).
constexpr int texture_stride = texture_size + 1;       // 257
constexpr int field_stride = 2 * screen_height + 1;    // 961
constexpr int field_columns = 2 * screen_width + 1;    // 1,281
constexpr int points_stride = screen_height + 1;       // 481
constexpr int points_columns = screen_width + 1;       // 641

// The drawn grid: every fourth column of every second row.
constexpr int drawn_columns = screen_width / 4;  // 160
constexpr int drawn_rows = screen_height / 2;    // 240

// Four tables of signed 32-bit entries, [i][j] at i * stride + j, all 0 when allocated, plus the
// drawing's two helper tables. All live in one zeroed block (see allocate_tunnel_tables).
struct TunnelTables {
  std::span<std::int32_t> texture;       // [u][v], 0..511
  std::span<std::int32_t> distance;      // [x][y] over the field, 0..255
  std::span<std::int32_t> angle;         // [x][y] over the field, 0..255
  std::span<std::int32_t> point_values;  // [x][y] of the screen, written at drawn points
  // The drawing's compact copy of distance and angle: distance + 256 * angle of field point
  // [x][y], same layout. A frame reads a quarter of the bytes, which matters because the rest of
  // the frame (picture, upload) pushes the tables out of the cache every frame.
  std::span<std::uint16_t> field_uv;
  // Colour mode 1's single-precision angle atan2f(y, x) of each drawn screen point,
  // [x / 4][y / 2] at (x / 4) * drawn_rows + y / 2. Filled with the other tables so a frame
  // computes no arc tangent.
  std::span<float> point_phi;

  struct BlockFree {
    void operator()(void* block) const;
  };
  std::unique_ptr<void, BlockFree> block;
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

// Sizes every table and fills it with 0: one block of about 24 MB, asked for in huge pages where
// the system offers them, since faulting it in by 4 KB pages costs more than building it.
void allocate_tunnel_tables(TunnelTables& tables);

// Fills texture, distance, angle, field_uv and point_phi, and sets colour_mode to 1. Uses two threads.
void build_tunnel_tables(TunnelTables& tables, TunnelState& state);

// Advances anim_time by 0.009 and computes this frame's shifts and look offsets.
void animate_tunnel(TunnelState& state);

// Plots the 38,400 drawn points into the screen (drawing on the screen must have begun).
void draw_tunnel(TunnelTables& tables, const TunnelState& state, canvas::Canvas& canvas);

// One frame off colour_countdown; at 0 the next colour mode 1 -> 2 -> 3 -> 1.
void step_colour_mode(TunnelState& state);

// The colour of texture value c at screen point (x, y) in the given mode (for tests and tools;
// draw_tunnel computes the same from its tables). phi is atan2f(y, x) widened to double.
canvas::Colour tunnel_colour(std::int32_t mode, std::int32_t c, double phi);

}  // namespace intro
