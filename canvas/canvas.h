// Software 2D drawing with no platform dependency: the 640x480 back buffer, numbered images and
// sprites with key colours and clip rectangles, and the drawing operations on them. A frame is
// composed here entirely, in the canvas's own memory or in memory the presentation lends it (so
// the frame needs no copy); the window layer only presents `Canvas::screen`. Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/pixels.h"

namespace canvas {

constexpr int screen_width = 640;
constexpr int screen_height = 480;

// A packed colour: red + 256 * green + 65,536 * blue. rgb adds the components unmasked, so a
// component of 256 or more carries into the next one up.
using Colour = std::uint32_t;
constexpr Colour rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red + 256u * green + 65536u * blue;
}
// What a packed colour shows as on the 32-bit screen: the low 24 bits.
constexpr std::uint32_t shown_colour(Colour c) { return c & 0x00FFFFFFu; }

// How a 32-bit pixel of the screen and the sprites holds a shown colour: red in the low byte, as a
// packed colour, or in the third byte, as many displays want it (platform/pixels.h converts).
using PixelOrder = platform::PixelOrder;
// The pixel that shows packed colour c.
constexpr std::uint32_t pixel(PixelOrder order, Colour c) {
  return platform::convert_pixel(c, PixelOrder::red_low, order);
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // packed colours, row by row from the top
};

// Largest picture side the decoders accept and largest sprite create_sprite makes.
constexpr int max_picture_side = 4096;

// A horizontal run of opaque pixels in one sprite row: columns x to x + length - 1.
struct OpaqueRun {
  std::int32_t x = 0;
  std::int32_t length = 0;
};

struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // pixels in the canvas's order, row by row from the top
  // Bit x % 64 of word y * opaque_stride + x / 64 is set where pixel (x, y) differs from the key
  // colour. Each row has one spare zero word at its end, so 64 bits read from any column of the
  // row stay inside the row.
  std::vector<std::uint64_t> opaque_bits;
  std::size_t opaque_stride = 0;
  // The rows' opaque bits ORed together: a column whose bit is clear is transparent in every row,
  // so a clip over such columns alone (a blank glyph cell) draws nothing.
  std::vector<std::uint64_t> opaque_columns;
  // The same transparency as runs, so drawing skips transparent stretches: row y's runs are
  // runs[row_start[y]] to runs[row_start[y + 1] - 1], ordered by x.
  std::vector<OpaqueRun> runs;
  std::vector<std::uint32_t> row_start;
  std::uint32_t key = 0;  // as a pixel in the canvas's order; black by default
  int clip_x = 0, clip_y = 0, clip_width = 0, clip_height = 0;  // the whole sprite by default
};

enum class TargetKind { none, screen, sprite };
struct DrawTarget {
  TargetKind kind = TargetKind::none;
  int sprite = -1;
};

constexpr std::size_t screen_pixels = std::size_t{screen_width} * screen_height;

struct Canvas {
  Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The back buffer, screen_width x screen_height pixels row by row: the canvas's own memory
  // (black at first, and not even faulted in until it is drawn on), or memory lent by the
  // presentation (lend_screen). Screen and sprite pixels are in `order`.
  struct Free {
    void operator()(std::uint32_t* memory) const;
  };
  std::unique_ptr<std::uint32_t[], Free> own_screen;
  std::span<std::uint32_t> screen;
  PixelOrder order = PixelOrder::red_low;
  // The screen still holds what was last drawn into it (its own memory always does; lent memory
  // only when the same memory is lent again and the presentation kept it).
  bool screen_kept = true;
  std::map<int, Image> images;
  std::map<int, Sprite> sprites;
  DrawTarget current;  // target between begin_drawing and end_drawing
};

// Draws from now on into `memory` (screen_width x screen_height pixels in `order`, each row right
// after the one before), or into the canvas's own memory again when it is null. `kept`: the
// memory, if it is the one lent before, still holds what was drawn into it then. Sprites are
// converted to a new order.
void lend_screen(Canvas& canvas, std::uint32_t* memory, PixelOrder order, bool kept);

// Back buffer and pixel drawing.
void clear_screen(Canvas& canvas, Colour colour);
DrawTarget screen_output(Canvas& canvas);
DrawTarget sprite_output(Canvas& canvas, int sprite);
int begin_drawing(Canvas& canvas, DrawTarget target);  // nonzero when drawing can start
void end_drawing(Canvas& canvas);
void plot(Canvas& canvas, int x, int y, Colour colour);

// Images and sprites. Decoders read PNG (through libpng) and BMP (8-bit paletted, 24- and 32-bit,
// uncompressed, either row order) from memory and check every header field against the buffer's
// size; a picture that cannot be read makes nothing (result false, and the number is left free).
// Operations on a number that holds nothing do nothing.
bool decode_image(Canvas& canvas, int image, std::span<const std::uint8_t> file);
bool load_sprite(Canvas& canvas, int sprite, std::span<const std::uint8_t> file);
bool create_sprite(Canvas& canvas, int sprite, int width, int height);
void draw_image(Canvas& canvas, int image, int x, int y);
void set_key_colour(Canvas& canvas, int sprite, Colour key);
void clip_sprite(Canvas& canvas, int sprite, int x, int y, int width, int height);
// The screen pixels a drawing may change: those whose column is a multiple of step_x and whose
// row is a multiple of step_y, each step from 1 to 64. every_pixel leaves none out.
struct Lattice {
  int step_x = 1;
  int step_y = 1;
};
constexpr Lattice every_pixel{};
// Draws the clip rectangle's opaque pixels with the rectangle's top-left at (x, y), on the
// pixels of `only` alone.
void display_sprite(Canvas& canvas, int sprite, int x, int y, Lattice only = every_pixel);

}  // namespace canvas
