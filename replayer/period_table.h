// The note-to-period table: 128 periods indexed by note value AND 127. A period p plays at
// 3,546,895 / p samples per second. Five octaves from 1,712 (index 0) down to 113, a block clamped
// at 113, one lower octave from 3,424 at index 60, then the first four octaves again.
#pragma once
#include <array>
#include <cstdint>

namespace replayer {

constexpr std::uint16_t min_note_period = 113;
constexpr std::uint16_t max_note_period = 3'424;

namespace detail {
constexpr std::array<std::uint16_t, 48> base_octaves = {
    1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 906,  //
    856,  808,  762,  720,  678,  640,  604,  570,  538,  508,  480, 453,  //
    428,  404,  381,  360,  339,  320,  302,  285,  269,  254,  240, 226,  //
    214,  202,  190,  180,  170,  160,  151,  143,  135,  127,  120, 113};
constexpr std::array<std::uint16_t, 12> low_octave = {3424, 3232, 3048, 2880, 2712, 2560,
                                                      2416, 2280, 2152, 2032, 1920, 1812};

constexpr std::array<std::uint16_t, 128> make_period_table() {
  std::array<std::uint16_t, 128> t{};
  for (int i = 0; i < 48; ++i) t[i] = base_octaves[i];
  for (int i = 48; i < 60; ++i) t[i] = 113;
  for (int i = 0; i < 12; ++i) t[60 + i] = low_octave[i];
  for (int i = 0; i < 48; ++i) t[72 + i] = base_octaves[i];
  for (int i = 120; i < 128; ++i) t[i] = 113;
  return t;
}
}  // namespace detail

constexpr std::array<std::uint16_t, 128> period_table = detail::make_period_table();

}  // namespace replayer
