// make_logo: reads the lettering source (the word, and a block shape of 6 x 9 cells per letter)
// and draws the intro's 640 x 480 logo: the word in slanted block letters with rounded corners,
// a chrome colour ramp, a bevel, a two-tone outline and a drop shadow, and a colour bar under it.
// Everything not drawn is pure black, where the tunnel shows through; nothing is drawn from row
// 190 down, so the text pages stay clear. Usage: make_logo LETTERS.txt LOGO.png
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/png_file/png_file.h"

namespace {

constexpr int width = 640, height = 480;
constexpr int lowest_row = 190;  // first row that must stay black
constexpr int max_cells_wide = 6, cells_high = 9;
constexpr int cell = 12;         // pixels per cell side
constexpr int letter_gap = 15;   // pixels between letters
constexpr int top = 46;          // first row of the lettering
constexpr double slant = 0.22;   // columns to the right per row upwards
constexpr double corner = 0.55;  // size of a rounded or filled corner, in cells
constexpr int bevel = 4;         // bevel depth in pixels

struct Shape {
  int cells_wide = 0;  // the same for every row of a letter
  std::array<std::string, cells_high> rows;
};
struct Colour {
  double r, g, b;
};
struct Failure {
  std::string message;
};

// ---- the source ----

struct Lettering {
  std::string word;
  std::map<char, Shape> shapes;
};

Lettering read_lettering(std::istream& in) {
  Lettering out;
  std::string line;
  int line_number = 0, row = cells_high;
  char letter = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = "line " + std::to_string(line_number) + ": ";
    if (line.empty() || line[0] == ';') continue;
    if (line.rfind("word ", 0) == 0) {
      out.word = line.substr(5);
    } else if (line[0] == '@') {
      if (row != cells_high) throw Failure{where + "the previous letter is not 9 rows high"};
      if (line.size() != 3 || line[1] != ' ') throw Failure{where + "expected '@ LETTER'"};
      letter = line[2];
      row = 0;
    } else {
      if (!letter || row >= cells_high) throw Failure{where + "row outside a letter"};
      Shape& shape = out.shapes[letter];
      if (row == 0) shape.cells_wide = int(line.size());
      if (line.empty() || int(line.size()) != shape.cells_wide ||
          shape.cells_wide > max_cells_wide || line.find_first_not_of("#.") != std::string::npos)
        throw Failure{where + "rows of a letter are 1 to 6 cells of '#' or '.', all as wide"};
      shape.rows[row++] = line;
    }
  }
  if (row != cells_high) throw Failure{"the last letter is not 9 rows high"};
  if (out.word.empty()) throw Failure{"no 'word' line"};
  for (char c : out.word)
    if (!out.shapes.contains(c)) throw Failure{std::string("no shape for the letter ") + c};
  return out;
}

// ---- the letter mask ----

struct Word {
  const Lettering& lettering;
  std::vector<int> starts;  // first column of each letter in the unslanted word, then the end
  int left = 0;             // the word's first column on the picture, before slanting

  explicit Word(const Lettering& l) : lettering(l) {
    int at = 0;
    for (char c : l.word) {
      starts.push_back(at);
      at += l.shapes.at(c).cells_wide * cell + letter_gap;
    }
    starts.push_back(at - letter_gap);
  }
  int width() const { return starts.back(); }

  bool filled(const Shape& s, int cx, int cy) const {
    return cx >= 0 && cy >= 0 && cx < s.cells_wide && cy < cells_high && s.rows[cy][cx] == '#';
  }

  // Whether the point (u, v) of the unslanted word, in pixels from its top-left, is inside a
  // letter. Outer corners of a block are cut at 45 degrees, inner corners filled likewise, so
  // steps read as diagonals.
  bool inside(double u, double v) const {
    if (u < 0 || v < 0 || u >= width() || v >= cells_high * cell) return false;
    const auto next = std::upper_bound(starts.begin(), starts.end(), int(u));
    const std::size_t index = std::size_t(next - starts.begin()) - 1;
    const Shape& s = lettering.shapes.at(lettering.word[index]);
    const double lu = u - starts[index];
    if (lu >= s.cells_wide * cell) return false;
    const int cx = int(lu / cell), cy = int(v / cell);
    const double fx = lu / cell - cx, fy = v / cell - cy;
    const std::array<std::array<int, 2>, 4> toward = {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
    const bool here = filled(s, cx, cy);
    for (const auto& d : toward) {
      const double ax = d[0] < 0 ? fx : 1 - fx, ay = d[1] < 0 ? fy : 1 - fy;
      if (ax + ay >= corner) continue;
      const bool side_x = filled(s, cx + d[0], cy), side_y = filled(s, cx, cy + d[1]);
      if (here && !side_x && !side_y && !filled(s, cx + d[0], cy + d[1])) return false;
      if (!here && side_x && side_y) return true;
    }
    return here;
  }
};

// ---- colours ----

Colour mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Chrome: a sky of blues brightening to white, a dark horizon, then earth rising to gold.
Colour chrome(double t) {
  struct Stop {
    double at;
    Colour colour;
  };
  static const Stop stops[] = {{0.00, {30, 50, 160}},  {0.30, {110, 165, 255}},
                               {0.49, {245, 250, 255}}, {0.50, {70, 30, 60}},
                               {0.62, {140, 60, 70}},   {0.85, {235, 150, 70}},
                               {1.00, {255, 235, 160}}};
  t = std::clamp(t, 0.0, 1.0);
  for (std::size_t i = 1; i < std::size(stops); ++i)
    if (t <= stops[i].at)
      return mix(stops[i - 1].colour, stops[i].colour,
                 (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
  return stops[std::size(stops) - 1].colour;
}

// A hue around the colour wheel, for the bar under the word.
Colour rainbow(double t) {
  const double pi = 3.14159265358979;
  return {128 + 127 * std::cos(2 * pi * t), 128 + 127 * std::cos(2 * pi * (t - 1.0 / 3)),
          128 + 127 * std::cos(2 * pi * (t - 2.0 / 3))};
}

// ---- drawing ----

struct Picture {
  std::vector<Colour> pixels = std::vector<Colour>(width * height, Colour{0, 0, 0});
  std::vector<bool> drawn = std::vector<bool>(width * height, false);
  void set(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[y * width + x] = c;
    drawn[y * width + x] = true;
  }
};

void draw_word(const Lettering& lettering, Picture& picture) {
  const int word_height = cells_high * cell;
  Word word(lettering);
  word.left = (width - word.width() - int(word_height * slant)) / 2;

  std::vector<bool> mask(width * height, false);
  auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width && y < height && mask[y * width + x];
  };
  for (int y = top; y < top + word_height; ++y)
    for (int x = 0; x < width; ++x) {
      const double v = y - top + 0.5;
      const double u = x + 0.5 - word.left - slant * (word_height - v);
      mask[y * width + x] = word.inside(u, v);
    }

  for (int y = 0; y < lowest_row; ++y)
    for (int x = 0; x < width; ++x) {
      if (in(x, y)) {
        Colour c = chrome((y - top + 0.5) / word_height);
        for (int k = 1; k <= bevel; ++k) {
          const double strength = double(bevel + 1 - k) / bevel;
          if (!in(x - k, y - k)) {
            c = mix(c, {255, 255, 255}, 0.75 * strength);
            break;
          }
          if (!in(x + k, y + k)) {
            c = mix(c, {25, 10, 45}, 0.65 * strength);
            break;
          }
        }
        picture.set(x, y, c);
        continue;
      }
      // Outline rings by distance to the letters, then the shadow cast down and to the right.
      int ring = 99;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          if (in(x + dx, y + dy)) ring = std::min(ring, std::max(std::abs(dx), std::abs(dy)));
      if (ring <= 2) {
        picture.set(x, y, {14, 8, 40});
      } else if (ring == 3) {
        picture.set(x, y, {120, 80, 200});
      } else if (in(x - 7, y - 8)) {
        picture.set(x, y, {40, 16, 70});
      }
    }
}

// Four-pointed glints where the chrome catches the light.
void draw_glint(Picture& picture, int cx, int cy, int arm) {
  for (int k = -arm; k <= arm; ++k) {
    const double fade = 1.0 - double(std::abs(k)) / (arm + 1);
    const Colour c = mix({120, 170, 255}, {255, 255, 255}, fade);
    picture.set(cx + k, cy, c);
    picture.set(cx, cy + k, c);
    if (std::abs(k) <= arm / 3) {
      picture.set(cx + k, cy + k, c);
      picture.set(cx + k, cy - k, c);
    }
  }
}

// A thin bar of changing hue under the word, fading out towards both ends.
void draw_bar(Picture& picture, int y) {
  const int from = 60, to = 580;
  for (int x = from; x < to; ++x) {
    const double t = double(x - from) / (to - from);
    const double edge = std::min(1.0, std::min(t, 1 - t) * 6);
    const Colour c = mix({20, 10, 50}, rainbow(t * 1.5), edge);
    picture.set(x, y, c);
    picture.set(x, y + 1, mix(c, {20, 10, 50}, 0.45));
  }
}

std::vector<std::uint8_t> to_rgb(const Picture& picture) {
  std::vector<std::uint8_t> out;
  out.reserve(width * height * 3);
  for (int i = 0; i < width * height; ++i) {
    auto channel = [](double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    std::uint8_t r = channel(picture.pixels[i].r), g = channel(picture.pixels[i].g),
                 b = channel(picture.pixels[i].b);
    if (picture.drawn[i] && r == 0 && g == 0 && b == 0) b = 1;  // drawn pixels stay opaque
    if (picture.drawn[i] && i / width >= lowest_row)
      throw Failure{"the logo reaches row " + std::to_string(i / width)};
    out.insert(out.end(), {r, g, b});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_logo LETTERS.txt LOGO.png\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "make_logo: cannot read " << argv[1] << "\n";
    return 1;
  }
  try {
    const Lettering lettering = read_lettering(in);
    Picture picture;
    draw_bar(picture, top + cells_high * cell + 22);
    draw_word(lettering, picture);
    draw_glint(picture, 214, top + 6, 9);
    draw_glint(picture, 468, top + 30, 6);
    // The smallest file, with the tool's name in it.
    const png_file::Options options{.smallest = true, .software = "make_logo"};
    std::string error;
    if (!png_file::write_rgb(argv[2], width, height, to_rgb(picture), options, error)) {
      std::cerr << "make_logo: " << error << "\n";
      return 1;
    }
  } catch (const Failure& failure) {
    std::cerr << "make_logo: " << argv[1] << ": " << failure.message << "\n";
    return 1;
  }
  return 0;
}
