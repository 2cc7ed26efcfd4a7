// The start-up's long step, one column pair of the field at a time, in one instruction-set version
// (tunnel_kernels.h). The depth and angle of the 1,280 x 960 field points are computed once per
// quadrant value and mirrored: the depth is even in both offsets, and the arc tangents of the four
// mirror images follow from one quadrant angle. The angle takes a fast polynomial arc tangent and
// falls back to the library's atan2 wherever the result lies too close to an integer for the
// truncation to be certain, so every entry equals the plain double-precision formula. Called by
// the table build's threads, each on column pairs of its own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "intro/tunnel_kernels.h"

namespace intro::INTRO_KERNELS {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double depth_scale = distance_ratio * texture_size;  // 6,400
constexpr double angle_scale = angle_ratio * texture_size;     // 563.2 (as a double)

// |fast angle coordinate - exact one| stays below 1e-9; anything within this of an integer is
// recomputed exactly.
constexpr double exactness_margin = 1e-8;

// The exact angle coordinate of field offset (dx, dy), before the AND.
[[gnu::noinline]] std::int32_t exact_angle(int dx, int dy) {
  const double theta = std::atan2(static_cast<double>(dx), static_cast<double>(dy));
  const double a = angle_scale * theta / pi;
  return static_cast<std::int32_t>(256.0 - a);
}

// atan2(ax, ay) for ax, ay >= 0, without branches so that the loop
// vectorises. Reduces to t = min / max in [0, 1], then to |s| <= tan(pi / 8) by atan(t) =
// pi/4 + atan((t - 1) / (t + 1)), then sums the odd power series up to the 25th power
// (truncation error below 2e-12, so the angle coordinate is off by less than 1e-9).
inline double fast_atan2_quadrant(double ax, double ay) {
  const double lo = std::min(ax, ay);
  const double hi = std::max(std::max(ax, ay), 1.0);  // the axis itself gives t = 0
  const double t = lo / hi;
  const bool reduce = t > 0.41421356237309503;
  const double folded = (t - 1.0) / (t + 1.0);  // computed either way so nothing branches
  const double s = reduce ? folded : t;
  const double z = s * s;
  double p = -1.0 / 25.0;
  p = p * z + 1.0 / 23.0;
  p = p * z - 1.0 / 21.0;
  p = p * z + 1.0 / 19.0;
  p = p * z - 1.0 / 17.0;
  p = p * z + 1.0 / 15.0;
  p = p * z - 1.0 / 13.0;
  p = p * z + 1.0 / 11.0;
  p = p * z - 1.0 / 9.0;
  p = p * z + 1.0 / 7.0;
  p = p * z - 1.0 / 5.0;
  p = p * z + 1.0 / 3.0;
  p = p * z - 1.0;
  const double base = (reduce ? pi / 4 : 0.0) - s * p;  // atan(t)
  return ax <= ay ? base : pi / 2 - base;
}

constexpr int half = screen_height;  // 480 rows on each side of the axis

// One half column of angle entries, out[j] = trunc(offset + slope * theta[j]) & 255 for
// j = 0..479. Returns whether any value lay too near an integer to trust.
inline bool emit_angles(std::int32_t* out, const double* theta, double offset, double slope) {
  int unsure = 0;
  for (int j = 0; j < half; ++j) {
    const double v = offset + slope * theta[j];
    const std::int32_t t = static_cast<std::int32_t>(v);
    const double f = std::fabs(v - static_cast<double>(t));
    unsure |= static_cast<int>(f < exactness_margin) | static_cast<int>(f > 1.0 - exactness_margin);
    out[j] = t & 255;
  }
  return unsure != 0;
}

// Recomputes exactly the entries of half column out (field rows y0 .. y0 + 479 of offset dx)
// whose fast value lay near an integer.
[[gnu::noinline]] void settle_angles(std::int32_t* out, const double* theta, double offset,
                                     double slope, int dx, int y0) {
  for (int j = 0; j < half; ++j) {
    const double v = offset + slope * theta[j];
    const double f = std::fabs(v - static_cast<double>(static_cast<std::int32_t>(v)));
    if (f < exactness_margin || f > 1.0 - exactness_margin)
      out[j] = exact_angle(dx, y0 + j - screen_height) & 255;
  }
}

}  // namespace

// Both field columns at horizontal distance a from the axis: x = 640 + a (when a <= 639) and
// x = 640 - a (when a >= 1; a = 640 gives column 0 alone). Everything is derived from the
// quadrant dx = a, dy = k >= 0: depth is even in dx and dy; with theta_q = atan2(a, k) the four
// mirror images have theta = theta_q, pi - theta_q, -theta_q and theta_q - pi.
void fill_column_pair(TunnelTables& tables, int a) {
  double quadrant[half + 1];
  double below[half], above[half];  // theta_q by row: dy = j and dy = j - 480 (k = 480 - j)
  std::int32_t depth_below[half], depth_above[half];

  const double ad = a;
  for (int k = 0; k <= half; ++k) quadrant[k] = fast_atan2_quadrant(ad, k);
  for (int j = 0; j < half; ++j) {
    below[j] = quadrant[j];
    above[j] = quadrant[half - j];
  }
  for (int j = 0; j < half; ++j) {
    const double k = j;
    const double n = std::max(ad * ad + k * k, 1.0);  // the axis entry is set to 0 below
    depth_below[j] = static_cast<std::int32_t>(depth_scale / std::sqrt(n)) & 255;
  }
  if (a == 0) depth_below[0] = 0;
  depth_above[0] = static_cast<std::int32_t>(depth_scale / std::sqrt(ad * ad + half * half)) & 255;
  for (int j = 1; j < half; ++j) depth_above[j] = depth_below[half - j];

  constexpr double scale = angle_scale / pi;
  const double turn = angle_scale;  // scale * pi
  const auto fill_side = [&](int dx, double sign) {
    // Right (sign -1): 256 - scale * theta_q below, 256 - turn + scale * theta_q above.
    // Left (sign +1): 256 + scale * theta_q below, 256 + turn - scale * theta_q above.
    std::int32_t angle[2 * half];
    const double above_offset = 256.0 + sign * turn;
    if (emit_angles(angle, above, above_offset, -sign * scale))
      settle_angles(angle, above, above_offset, -sign * scale, dx, 0);
    if (emit_angles(angle + half, below, 256.0, sign * scale))
      settle_angles(angle + half, below, 256.0, sign * scale, dx, half);
    // Rows 0..479 lie above the axis, 480..959 below it; a column's rows lie a row step apart.
    const int x = screen_width + dx;
    std::uint16_t* column = tables.field.data() + field_index(x, 0);
    constexpr std::size_t row_step = field_index(0, 1) - field_index(0, 0);
    for (int y = 0; y < half; ++y)
      column[y * row_step] = static_cast<std::uint16_t>(depth_above[y] | (angle[y] << 8));
    for (int y = half; y < 2 * half; ++y)
      column[y * row_step] = static_cast<std::uint16_t>(depth_below[y - half] | (angle[y] << 8));
  };
  if (a <= screen_width - 1) fill_side(a, -1.0);
  if (a >= 1) fill_side(-a, 1.0);
}

}  // namespace intro::INTRO_KERNELS
