// The picture targets' body, over whichever PNG reader the target is linked with (libpng, or the
// browser build's chunk checks and stb_image): arbitrary bytes go to the decoders (PNG and BMP, as
// image and as sprite) and whatever they accept is drawn, so any header that slips past the checks
// shows up as a sanitizer report. One canvas serves every input: its 640x480 screen is made once.
// Included by exactly one file per target; it defines the target's entry points.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "canvas/canvas.h"

namespace {

// A PNG header may claim a picture of up to 4096 x 4096, which the decoder accepts, and the
// decoder clears the whole pixel buffer before it reads the first row: while fuzzing, the mutants
// of the logo and of large claims would take most of the time in that one loop, while the rows
// behind them are cut short or one long zlib run, which small pictures exercise as well. So the
// fuzzer skips claims above 65,536 pixels (claims past the decoder's limit still go through:
// their refusal is under test); replaying files (the corpora, the regression files, the logo)
// decodes every input.
constexpr std::uint64_t max_fuzzed_pixels = 1u << 16;
bool fuzzing = false;

bool outsized_png(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 24 || std::memcmp(data, signature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return false;
  const auto be32 = [data](std::size_t at) {
    return std::uint64_t{data[at]} << 24 | std::uint64_t{data[at + 1]} << 16 |
           std::uint64_t{data[at + 2]} << 8 | data[at + 3];
  };
  const std::uint64_t width = be32(16), height = be32(20);
  const auto side = static_cast<std::uint64_t>(canvas::max_picture_side);
  return width <= side && height <= side && width * height > max_fuzzed_pixels;
}

}  // namespace

// Called by the fuzzer only, not by the replaying main.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing = true;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static canvas::Canvas canvas;
  if (fuzzing && outsized_png(data, size)) return 0;
  const std::span<const std::uint8_t> file(data, size);
  if (canvas::decode_image(canvas, 1, file)) {
    canvas::create_sprite(canvas, 100, 64, 48);
    if (canvas::begin_drawing(canvas, canvas::sprite_output(canvas, 100))) {
      canvas::draw_image(canvas, 1, -3, 5);
      canvas::end_drawing(canvas);
    }
  }
  if (canvas::load_sprite(canvas, 0, file)) {
    // A narrow clip (drawn bit by bit) at the screen's corner, then the whole sprite (drawn by
    // its runs) hanging over the top left edge.
    canvas::clip_sprite(canvas, 0, 8, 0, 8, 16);
    canvas::set_key_colour(canvas, 0, 0x553333);
    canvas::display_sprite(canvas, 0, 630, 470);
    canvas::clip_sprite(canvas, 0, -1, -1, -1, -1);
    canvas::display_sprite(canvas, 0, -5, -2);
  }
  // Everything the input made is freed again, so the fuzzer's leak check has nothing to chase.
  canvas.images.clear();
  canvas.sprites.clear();
  return 0;
}
