// Numbered sprites: making them (from a picture or blank), their key colour and the opaque bits
// and runs derived from it, the clip rectangle, and drawing the clip rectangle's opaque pixels
// onto the screen. A pixel is transparent exactly when its colour equals the sprite's key.
#include <algorithm>
#include <bit>

#include "canvas/internal.h"

namespace canvas {
namespace {

// Clip widths up to this many pixels (one word of opaque bits) are drawn bit by bit, wider ones
// by the runs.
constexpr int narrow_clip = 64;

// The first column at or after `from` whose opaque bit equals `set`, or `width` if there is none.
int next_bit(const std::uint64_t* bits, int from, int width, bool set) {
  for (int word = from / 64; word * 64 < width; ++word) {
    std::uint64_t w = set ? bits[word] : ~bits[word];
    if (word == from / 64) w &= ~std::uint64_t{0} << (from % 64);
    if (w != 0) return std::min(width, word * 64 + std::countr_zero(w));
  }
  return width;
}

// The first of n, n + step, n + 2 * step, ... that lies on the lattice once moved by `offset`
// (n + offset >= 0).
int first_on_lattice(int n, long long offset, int step) {
  const int phase = int((n + offset) % step);
  return phase == 0 ? n : n + step - phase;
}

// Bit i set where screen column `column` + i lies on the lattice (column >= 0).
std::uint64_t lattice_columns(int column, int step) {
  if (step == 1) return ~std::uint64_t{0};
  std::uint64_t multiples = 1;  // bits 0, step, 2 * step, ...: doubled until the word is full
  for (int span = step; span < 64; span *= 2) multiples |= multiples << span;
  return multiples << ((step - column % step) % step);
}

Sprite* find_sprite(Canvas& canvas, int sprite) {
  auto found = canvas.sprites.find(sprite);
  return found == canvas.sprites.end() ? nullptr : &found->second;
}

// `colours` are packed colours; the sprite keeps them as pixels in the canvas's order.
Sprite& install(Canvas& canvas, int number, int width, int height,
                std::vector<std::uint32_t> colours) {
  Sprite& s = canvas.sprites[number];
  s = Sprite{};
  s.width = width;
  s.height = height;
  s.pixels = std::move(colours);
  for (std::uint32_t& p : s.pixels) p = pixel(canvas.order, p);
  s.key = 0;  // black
  s.clip_width = width;
  s.clip_height = height;
  derive_transparency(s);
  return s;
}

}  // namespace

// The bits are gathered a word at a time; the runs are then read off the bits, so stretches of
// one kind cost a word test per 64 pixels.
void derive_transparency(Sprite& s) {
  s.opaque_stride = std::size_t(s.width + 63) / 64 + 1;
  s.opaque_bits.assign(s.opaque_stride * std::size_t(s.height), 0);
  s.opaque_columns.assign(s.opaque_stride, 0);
  s.runs.clear();
  s.row_start.assign(std::size_t(s.height) + 1, 0);
  const std::uint32_t key = s.key;
  for (int y = 0; y < s.height; ++y) {
    s.row_start[y] = std::uint32_t(s.runs.size());
    const std::uint32_t* row = s.pixels.data() + std::size_t(y) * s.width;
    std::uint64_t* bits = s.opaque_bits.data() + std::size_t(y) * s.opaque_stride;
    for (int from = 0; from < s.width; from += 64) {
      const int count = std::min(64, s.width - from);
      std::uint64_t word = 0;
      for (int i = 0; i < count; ++i) word |= std::uint64_t{row[from + i] != key} << i;
      bits[from / 64] = word;
      s.opaque_columns[from / 64] |= word;
    }
    for (int x = next_bit(bits, 0, s.width, true); x < s.width;) {
      const int end = next_bit(bits, x, s.width, false);
      s.runs.push_back({x, end - x});
      x = next_bit(bits, end, s.width, true);
    }
  }
  s.row_start[s.height] = std::uint32_t(s.runs.size());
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
  if (!s || s->key == pixel(canvas.order, key)) return;  // the current key: nothing to re-derive
  s->key = pixel(canvas.order, key);
  derive_transparency(*s);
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
// On a lattice, rows off it are skipped and only the lattice's columns of each run are copied.
void display_sprite(Canvas& canvas, int sprite, int x, int y, Lattice only) {
  const Sprite* s = find_sprite(canvas, sprite);
  if (!s || s->clip_width <= 0 || s->clip_height <= 0) return;
  const int step_x = std::clamp(only.step_x, 1, 64), step_y = std::clamp(only.step_y, 1, 64);

  // Sprite columns [col_from, col_to) and rows [row_from, row_to) that land on the screen.
  const long long dx = 0LL + x - s->clip_x, dy = 0LL + y - s->clip_y;
  const int col_from = int(std::max<long long>(s->clip_x, -dx));
  const int col_to = int(std::min<long long>(s->clip_x + s->clip_width, screen_width - dx));
  const int row_from = first_on_lattice(int(std::max<long long>(s->clip_y, -dy)), dy, step_y);
  const int row_to = int(std::min<long long>(s->clip_y + s->clip_height, screen_height - dy));
  if (col_from >= col_to || row_from >= row_to) return;

  const std::uint32_t* pixels = s->pixels.data();
  const int columns = col_to - col_from;
  if (columns <= narrow_clip) {
    // A glyph cell or similar: each row's opaque bits of [col_from, col_to) in one word, then
    // only the set bits are copied; a blank row costs a shift and a test.
    const std::size_t word = std::size_t(col_from) / 64;
    const int shift = col_from % 64;
    const std::uint64_t keep =
        (columns == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << columns) - 1) &
        lattice_columns(int(col_from + dx), step_x);
    const auto bits_from = [&](const std::uint64_t* bits) {
      std::uint64_t mask = bits[0] >> shift;
      if (shift != 0) mask |= bits[1] << (64 - shift);
      return mask & keep;
    };
    if (bits_from(s->opaque_columns.data() + word) == 0) return;  // transparent columns only
    for (int row = row_from; row < row_to; row += step_y) {
      std::uint64_t mask =
          bits_from(s->opaque_bits.data() + std::size_t(row) * s->opaque_stride + word);
      if (mask == 0) continue;
      const std::uint32_t* from = pixels + std::size_t(row) * s->width + col_from;
      std::uint32_t* to = canvas.screen.data() + (row + dy) * screen_width + (col_from + dx);
      do {
        const int i = std::countr_zero(mask);
        to[i] = from[i];
        mask &= mask - 1;
      } while (mask != 0);
    }
    return;
  }
  for (int row = row_from; row < row_to; row += step_y) {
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
      if (step_x == 1) {
        std::copy(from + a, from + b, to + (a + dx));
        continue;
      }
      for (int c = first_on_lattice(a, dx, step_x); c < b; c += step_x) to[c + dx] = from[c];
    }
  }
}

}  // namespace canvas
