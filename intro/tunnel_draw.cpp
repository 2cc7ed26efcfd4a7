// The drawing of the tunnel's 160 x 240 raster of points from its tables, in one instruction-set
// version (tunnel_kernels.h): a frame computes no geometry, it reads tables and writes 38,400
// pixels. Main thread only.
#include "intro/tunnel_kernels.h"

namespace intro::INTRO_KERNELS {
namespace {

// The field's drawn rows lie 1,280 bytes apart, too far for the hardware to see the next one
// coming, so each row's 320 bytes are asked for this many drawn rows before they are needed.
constexpr int prefetch_rows_ahead = 8;

// Row by row: first the texture values of the row's 160 points, then their pixels in a pass of
// their own, which the compiler turns into vector code (colour mode 1's divisions above all), then
// the pixels are written, all of them or those not hidden. Drawing on the screen has begun and
// every drawn point lies on the screen, so a pixel is written as plot would write it, without
// plot's checks.
template <int Mode>
[[gnu::always_inline]] inline void draw_points(const TunnelTables& tables,
                                               const TunnelState& state, canvas::Canvas& canvas,
                                               const HiddenPoints* hidden) {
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

void draw_tunnel(const TunnelTables& tables, const TunnelState& state, canvas::Canvas& canvas,
                 const HiddenPoints* hidden) {
  switch (state.colour_mode) {
    case 1: draw_points<1>(tables, state, canvas, hidden); break;
    case 2: draw_points<2>(tables, state, canvas, hidden); break;
    default: draw_points<3>(tables, state, canvas, hidden); break;
  }
}

}  // namespace intro::INTRO_KERNELS
