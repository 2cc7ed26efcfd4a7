// Feeds arbitrary bytes to the picture decoders (PNG and BMP, as image and as sprite) and draws
// whatever they accept, so any header that slips past the checks shows up as a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <span>

#include "canvas/canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  canvas::Canvas canvas;
  const std::span<const std::uint8_t> file(data, size);
  if (canvas::decode_image(canvas, 1, file)) {
    canvas::create_sprite(canvas, 100, 64, 48);
    if (canvas::begin_drawing(canvas, canvas::sprite_output(canvas, 100))) {
      canvas::draw_image(canvas, 1, -3, 5);
      canvas::end_drawing(canvas);
    }
  }
  if (canvas::load_sprite(canvas, 0, file)) {
    canvas::clip_sprite(canvas, 0, 8, 0, 8, 16);
    canvas::set_key_colour(canvas, 0, 0x553333);
    canvas::display_sprite(canvas, 0, 630, 470);
  }
  return 0;
}
