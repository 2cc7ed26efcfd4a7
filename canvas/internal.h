// What canvas's own files share and callers outside canvas do not use: the picture readers behind
// decode_image and load_sprite (PNG through libpng, BMP of our own, both from memory; each checks
// every header field against the buffer's size and returns false, with `out` unspecified, for
// anything it cannot read whole), and the transparency derivation behind the key colour rules.
#pragma once
#include <cstdint>
#include <span>

#include "canvas/canvas.h"

namespace canvas {

bool decode_bmp(std::span<const std::uint8_t> file, Image& out);
bool decode_png(std::span<const std::uint8_t> file, Image& out);
// Chooses the reader by the file's signature ("BM" or the PNG signature).
bool decode_picture(std::span<const std::uint8_t> file, Image& out);

// Re-derives a sprite's transparency from its pixels and its key (opaque mask and runs).
void derive_transparency(Sprite& sprite);

}  // namespace canvas
