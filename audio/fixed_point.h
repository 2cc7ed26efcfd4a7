// The mixers' 32.32 fixed point: a position or a step in source bytes (samples) as a whole part
// in the top 32 bits and a fraction of 2^-32 below, and the step one output frame makes through a
// channel playing at a rate. Shared by the exact mixer, the listening mixer and its staging; any
// thread, no state.
#pragma once
#include <cstdint>

namespace audio {

constexpr int fraction_bits = 32;

constexpr std::uint64_t fixed(std::uint32_t whole, std::uint32_t frac) {
  return (static_cast<std::uint64_t>(whole) << fraction_bits) | frac;
}
constexpr std::uint32_t whole_of(std::uint64_t x) {
  return static_cast<std::uint32_t>(x >> fraction_bits);
}
constexpr std::uint32_t fraction_of(std::uint64_t x) { return static_cast<std::uint32_t>(x); }

// How far one output frame at `output_rate` moves through samples played at `rate` per second:
// the whole part exactly, the fraction rounded down (one division gives both).
constexpr std::uint64_t step_for(std::uint32_t rate, std::uint32_t output_rate) {
  return (std::uint64_t{rate} << fraction_bits) / output_rate;
}

}  // namespace audio
