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

// The field's drawn rows lie 1,280 bytes apart, too far for the hardware to see the next one
// coming, so each row's 320 bytes are asked for this many drawn rows before they are needed.
constexpr int prefetch_rows_ahead = 8;

// Row by row: first the texture values of the row's 160 points, then their pixels in a pass of
// their own, which the compiler turns into vector code (colour mode 1's divisions above all), then
// the pixels are written, all of them or those not hidden. Drawing on the screen has begun and
// every drawn point lies on the screen, so a pixel is written as plot would write it, without
// plot's checks. Inlined into each of draw_tunnel's versions, so that it is compiled for that
// version's instruction set.
template <int Mode>
[[gnu::always_inline]] inline void draw_points(const TunnelTables& tables, const TunnelState& state,
                                               canvas::Canvas& canvas, const HiddenPoints* hidden) {
  const canvas::PixelOrder order = canvas.order;
  for (int j = 0; j < drawn_rows; ++j) {
    const int y = 2 * j;
    // Field points [4 * i + look_x][y + look_y] for i = 0..159, side by side.
    const std::uint16_t* field = tables.field.data() + field_index(state.look_x, y + state.look_y);
    if (j + prefetch_rows_ahead < drawn_rows) {
      const std::uint16_t* ahead =
          tables.field.data() +
          field_index(state.look_x, y + 2 * prefetch_rows_ahead + state.look_y);
      for (int i = 0; i < drawn_columns; i += 32) __builtin_prefetch(ahead + i);
      __builtin_prefetch(ahead + drawn_columns - 1);
    }
    std::int32_t values[drawn_columns];
    for (int i = 0; i < drawn_columns; ++i) {
      const std::int32_t uv = field[i];  // depth + 256 * angle
      const std::int32_t u = ((uv & 255) + state.shift_x) & 255;
      const std::int32_t v = ((uv >> 8) + state.shift_y) & 255;
      values[i] = texture_value(u, v);
    }
    const float* phi = tables.point_phi.data() + j * drawn_columns;
    std::uint32_t pixels[drawn_columns];
    for (int i = 0; i < drawn_columns; ++i)
      pixels[i] = canvas::pixel(order, mode_colour(Mode, values[i], phi[i]));
    std::uint32_t* row = canvas.screen.data() + y * screen_width;
    if (hidden == nullptr || !hidden->in_row[j]) {
      for (int i = 0; i < drawn_columns; ++i) row[4 * i] = pixels[i];
      continue;
    }
    const std::uint64_t* bits = hidden->bits.data() + j * HiddenPoints::row_words;
    for (int i = 0; i < drawn_columns; ++i)
      if (((bits[i / 64] >> (i % 64)) & 1) == 0) row[4 * i] = pixels[i];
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

[[gnu::target_clones("arch=x86-64-v3", "default")]]
void draw_tunnel(const TunnelTables& tables, const TunnelState& state, canvas::Canvas& canvas,
                 const HiddenPoints* hidden) {
  switch (state.colour_mode) {
    case 1: draw_points<1>(tables, state, canvas, hidden); break;
    case 2: draw_points<2>(tables, state, canvas, hidden); break;
    default: draw_points<3>(tables, state, canvas, hidden); break;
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
