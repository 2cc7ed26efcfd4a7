// The tunnel's two hottest loops, one version per instruction-set level: tunnel_draw.cpp and
// tunnel_columns.cpp are each compiled once for the baseline and once for x86-64-v3 (the build
// gives each its flags and its namespace, INTRO_KERNELS); the tables' level picks one at run time.
// Both give exactly the same values. What the loops share from here has internal linkage, so that
// each version keeps its own copy. Internal to the tunnel.
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>

#include "intro/tunnel.h"

namespace intro {

namespace baseline {
void draw_tunnel(const TunnelTables& tables, const TunnelState& state, canvas::Canvas& canvas,
                 const HiddenPoints* hidden);
void fill_column_pair(TunnelTables& tables, int a);
}  // namespace baseline

namespace x86_64_v3 {
void draw_tunnel(const TunnelTables& tables, const TunnelState& state, canvas::Canvas& canvas,
                 const HiddenPoints* hidden);
void fill_column_pair(TunnelTables& tables, int a);
}  // namespace x86_64_v3

// Nearest integer, a tie going to the even one, for 0 <= x < 2^52: adding 2^52 leaves no bits
// below the unit, and the default rounding mode rounds that addition half to even.
static inline std::int32_t round_half_even(double x) {
  constexpr double unit_shift = 0x1p52;
  return static_cast<std::int32_t>((x + unit_shift) - unit_shift);
}

static inline canvas::Colour mode_colour(std::int32_t mode, std::int32_t c, double phi) {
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

}  // namespace intro
