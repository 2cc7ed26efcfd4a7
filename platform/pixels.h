// 32-bit pixels as screens and pictures hold them: the two orders their colour bytes come in, and
// the one conversion between them. The drawing side (canvas/), the displays (the backends' screens)
// and the tools that write pictures or movies all convert through here. Any thread.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// Where red sits in a pixel 0x00XXXXXX: in the low byte (0x00BBGGRR, the packed colour's own
// order) or in the third byte (0x00RRGGBB, as many displays and encoders want it). The top byte is
// not part of the colour.
enum class PixelOrder { red_low, red_high };

constexpr std::uint32_t swap_red_blue(std::uint32_t p) {
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

// Pixel p, held in order `from`, as order `to` holds the same colour (top byte 0).
constexpr std::uint32_t convert_pixel(std::uint32_t p, PixelOrder from, PixelOrder to) {
  return from == to ? p & 0x00FFFFFFu : swap_red_blue(p);
}

// `count` pixels from `in` (order `from`) into `out` (order `to`).
inline void convert_pixels(const std::uint32_t* in, PixelOrder from, std::uint32_t* out,
                           PixelOrder to, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = convert_pixel(in[i], from, to);
}

}  // namespace platform
