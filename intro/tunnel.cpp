// The tunnel's per-frame work: the animation step (shifts and look offsets), the drawing by the
// tables' instruction-set version (tunnel_draw.cpp), and the colour-mode countdown. Main thread
// only.
#include <cmath>

#include "intro/tunnel.h"
#include "intro/tunnel_kernels.h"

namespace intro {
namespace {

constexpr double time_step = 0.009;
constexpr double look_frequency_x = 4.0;
constexpr double look_frequency_y = 6.0;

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

void draw_tunnel(const TunnelTables& tables, const TunnelState& state, canvas::Canvas& canvas,
                 const HiddenPoints* hidden) {
  if (tables.level == platform::CpuLevel::x86_64_v3)
    x86_64_v3::draw_tunnel(tables, state, canvas, hidden);
  else
    baseline::draw_tunnel(tables, state, canvas, hidden);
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
