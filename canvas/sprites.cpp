// Numbered sprites: making them (from a picture or blank), their key colour and the opaque runs
// derived from it, the clip rectangle, and drawing the clip rectangle's opaque pixels onto the
// screen. A pixel is transparent exactly when its colour equals the sprite's key.
#include <algorithm>

#include "canvas/internal.h"

namespace canvas {
namespace {

// Clip widths up to this many pixels are drawn by testing each pixel's mask instead of runs.
constexpr int narrow_clip = 16;

Sprite* find_sprite(Canvas& canvas, int sprite) {
  auto found = canvas.sprites.find(sprite);
  return found == canvas.sprites.end() ? nullptr : &found->second;
}

Sprite& install(Canvas& canvas, int number, int width, int height,
                std::vector<std::uint32_t> pixels) {
  Sprite& s = canvas.sprites[number];
  s = Sprite{};
  s.width = width;
  s.height = height;
  s.pixels = std::move(pixels);
  s.key = 0;  // black
  s.clip_width = width;
  s.clip_height = height;
  derive_transparency(canvas, s);
  return s;
}

}  // namespace

void derive_transparency(Canvas& canvas, Sprite& s) {
  s.opaque.resize(s.pixels.size());
  s.runs.clear();
  s.row_start.assign(std::size_t(s.height) + 1, 0);
  for (int y = 0; y < s.height; ++y) {
    s.row_start[y] = std::uint32_t(s.runs.size());
    const std::uint32_t* row = s.pixels.data() + std::size_t(y) * s.width;
    std::uint8_t* mask = s.opaque.data() + std::size_t(y) * s.width;
    int run_from = -1;
    for (int x = 0; x < s.width; ++x) {
      const bool opaque = row[x] != s.key;
      mask[x] = opaque;
      if (opaque && run_from < 0) run_from = x;
      if (!opaque && run_from >= 0) {
        s.runs.push_back({run_from, x - run_from});
        run_from = -1;
      }
    }
    if (run_from >= 0) s.runs.push_back({run_from, s.width - run_from});
  }
  s.row_start[s.height] = std::uint32_t(s.runs.size());
  canvas.key_derivations += s.pixels.size();
}

bool load_sprite(Canvas& canvas, int sprite, std::span<const std::uint8_t> file) {
  Image decoded;
  if (!decode_picture(file, decoded)) {
    canvas.sprites.erase(sprite);
    return false;
  }
  install(canvas, sprite, decoded.width, decoded.height, std::move(decoded.pixels));
  return true;
}

bool create_sprite(Canvas& canvas, int sprite, int width, int height) {
  if (width <= 0 || height <= 0 || width > max_picture_side || height > max_picture_side) {
    canvas.sprites.erase(sprite);
    return false;
  }
  install(canvas, sprite, width, height, std::vector<std::uint32_t>(std::size_t(width) * height, 0));
  return true;
}

void set_key_colour(Canvas& canvas, int sprite, Colour key) {
  Sprite* s = find_sprite(canvas, sprite);
  if (!s || s->key == shown_colour(key)) return;  // the current key: nothing to re-derive
  s->key = shown_colour(key);
  derive_transparency(canvas, *s);
}

// All four at -1 select the whole sprite; otherwise negative values become 0 and the rectangle
// is cut to the sprite, so a position past the right edge leaves an empty rectangle.
void clip_sprite(Canvas& canvas, int sprite, int x, int y, int width, int height) {
  Sprite* s = find_sprite(canvas, sprite);
  if (!s) return;
  if (x == -1 && y == -1 && width == -1 && height == -1) {
    s->clip_x = s->clip_y = 0;
    s->clip_width = s->width;
    s->clip_height = s->height;
    return;
  }
  x = std::min(std::max(x, 0), s->width);
  y = std::min(std::max(y, 0), s->height);
  s->clip_x = x;
  s->clip_y = y;
  s->clip_width = std::min(std::max(width, 0), s->width - x);
  s->clip_height = std::min(std::max(height, 0), s->height - y);
}

// Walks each row's opaque runs that meet the clip rectangle; transparent stretches cost nothing.
void display_sprite(Canvas& canvas, int sprite, int x, int y) {
  const Sprite* s = find_sprite(canvas, sprite);
  if (!s || s->clip_width <= 0 || s->clip_height <= 0) return;

  // Sprite columns [col_from, col_to) and rows [row_from, row_to) that land on the screen.
  const long long dx = 0LL + x - s->clip_x, dy = 0LL + y - s->clip_y;
  const int col_from = int(std::max<long long>(s->clip_x, -dx));
  const int col_to = int(std::min<long long>(s->clip_x + s->clip_width, screen_width - dx));
  const int row_from = int(std::max<long long>(s->clip_y, -dy));
  const int row_to = int(std::min<long long>(s->clip_y + s->clip_height, screen_height - dy));
  if (col_from >= col_to || row_from >= row_to) return;

  const std::uint32_t* pixels = s->pixels.data();
  if (col_to - col_from <= narrow_clip) {
    // A glyph cell or similar: testing each pixel beats searching the row's runs.
    for (int row = row_from; row < row_to; ++row) {
      const std::size_t from = std::size_t(row) * s->width;
      std::uint32_t* to = canvas.screen.data() + (row + dy) * screen_width;
      for (int col = col_from; col < col_to; ++col)
        if (s->opaque[from + col]) to[col + dx] = pixels[from + col];
    }
    return;
  }
  for (int row = row_from; row < row_to; ++row) {
    const OpaqueRun* first = s->runs.data() + s->row_start[row];
    const OpaqueRun* last = s->runs.data() + s->row_start[row + 1];
    // The first run that ends after col_from.
    first = std::partition_point(first, last,
                                 [&](const OpaqueRun& r) { return r.x + r.length <= col_from; });
    const std::uint32_t* from = pixels + std::size_t(row) * s->width;
    std::uint32_t* to = canvas.screen.data() + (row + dy) * screen_width;
    for (; first != last && first->x < col_to; ++first) {
      const int a = std::max(first->x, col_from);
      const int b = std::min(first->x + first->length, col_to);
      std::copy(from + a, from + b, to + (a + dx));
    }
  }
}

}  // namespace canvas
