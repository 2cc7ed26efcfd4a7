// The tunnel's per-frame work: the animation step (shifts and look offsets), the drawing of the
// 160 x 240 raster of points from the tables, and the colour-mode countdown. A frame computes
// no geometry: it reads tables and writes 38,400 pixels. Main thread only.
#include <cmath>
#include <numbers>

#include "intro/tunnel.h"

namespace intro {
namespace {

constexpr double time_step = 0.009;
constexpr double look_frequency_x = 4.0;
constexpr double look_frequency_y = 6.0;

// Nearest integer, a tie going to the even one, for 0 <= x < 2^52: adding 2^52 leaves no bits
// below the unit, and the default rounding mode rounds that addition half to even.
inline std::int32_t round_half_even(double x) {
  constexpr double unit_shift = 0x1p52;
  return static_cast<std::int32_t>((x + unit_shift) - unit_shift);
}

inline canvas::Colour mode_colour(std::int32_t mode, std::int32_t c, double phi) {
  switch (mode) {
    case 1: {
      const std::int32_t red = round_half_even(static_cast<double>(c) * phi / std::numbers::pi);
      return canvas::rgb(static_cast<std::uint32_t>(red), 0, static_cast<std::uint32_t>(c));
    }
    case 2:
      return canvas::rgb(0, 0, static_cast<std::uint32_t>(c));
    default:
      return canvas::rgb(0, static_cast<std::uint32_t>(c), 0);
  }
}

// Blocks of four drawn columns (16 screen pixels, one cache line of a screen row), rows inside,
// the four columns innermost: each column reads a run of the x-major packed field table with a
// stride of two entries, and each row of a block writes one cache line of the screen. Any
// visiting order gives the same pixels. Drawing on the screen has begun, and every drawn point
// lies on the screen, so the pixel is written as plot would write it, without plot's checks.
template <int Mode>
void draw_points(TunnelTables& tables, const TunnelState& state, canvas::Canvas& canvas) {
  constexpr int block = 4;
  const std::int32_t shift_x = state.shift_x;
  const std::int32_t shift_y = state.shift_y;
  const std::int32_t* texture = tables.texture.data();
  std::uint32_t* screen = canvas.screen.data();
  for (int first = 0; first < drawn_columns; first += block) {
    const std::uint16_t* field[block];
    std::int32_t* values[block];
    const float* phi[block];
    for (int k = 0; k < block; ++k) {
      const int x = (first + k) * 4;
      const int offset = (x + state.look_x) * field_stride + state.look_y;
      field[k] = tables.field_uv.data() + offset;
      values[k] = tables.point_values.data() + x * points_stride;
      phi[k] = tables.point_phi.data() + (first + k) * drawn_rows;
    }
    for (int j = 0; j < drawn_rows; ++j) {
      const int y = j * 2;
      std::uint32_t* row = screen + y * screen_width + first * 4;
      for (int k = 0; k < block; ++k) {
        const std::int32_t uv = field[k][y];  // distance + 256 * angle
        const std::int32_t u = ((uv & 255) + shift_x) & 255;
        const std::int32_t v = ((uv >> 8) + shift_y) & 255;
        const std::int32_t c = texture[u * texture_stride + v];
        values[k][y] = c;
        row[k * 4] = canvas::shown_colour(mode_colour(Mode, c, phi[k][j]));
      }
    }
  }
}

}  // namespace

void animate_tunnel(TunnelState& state) {
  state.anim_time = state.anim_time + time_step;
  // Only the shifts' residues modulo 256 matter; fmod is exact, so truncating the residue gives
  // trunc(shift) mod 256 without the 32-bit overflow a long run would reach.
  const double shift_x = texture_size * state.speed_x * state.anim_time;
  const double shift_y = texture_size * state.speed_y * state.anim_time;
  state.shift_x = static_cast<std::int32_t>(std::fmod(shift_x, 256.0));
  state.shift_y = static_cast<std::int32_t>(std::fmod(shift_y, 256.0));
  state.look_x = screen_width / 2 + static_cast<std::int32_t>(
                                        screen_width / 2.0 * std::sin(state.anim_time * look_frequency_x));
  state.look_y = screen_height / 2 + static_cast<std::int32_t>(
                                         screen_height / 2.0 * std::sin(state.anim_time * look_frequency_y));
}

void draw_tunnel(TunnelTables& tables, const TunnelState& state, canvas::Canvas& canvas) {
  switch (state.colour_mode) {
    case 1: draw_points<1>(tables, state, canvas); break;
    case 2: draw_points<2>(tables, state, canvas); break;
    default: draw_points<3>(tables, state, canvas); break;
  }
}

void step_colour_mode(TunnelState& state) {
  state.colour_countdown = state.colour_countdown - 1;
  if (state.colour_countdown == 0) {
    state.colour_countdown = colour_mode_frames;
    state.colour_mode = state.colour_mode + 1;
    if (state.colour_mode >= 4) state.colour_mode = 1;
  }
}

canvas::Colour tunnel_colour(std::int32_t mode, std::int32_t c, double phi) {
  return mode_colour(mode, c, phi);
}

}  // namespace intro
