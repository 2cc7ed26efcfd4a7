// make_icon: draws the icon from the logo picture (assets/logo.png): the letter under the point
// X,Y (its drawn pixels joined to that one, with its outline and shadow; the logo draws nothing
// pure black, and everything else is pure black, so the black becomes transparent), centred on a
// square, as OUT_DIR/NxN.png for each of the desktops' icon sizes. 128 is the letter nearly at the
// logo's own scale, 256 that doubled pixel for pixel, the smaller sizes the 128 averaged down by
// area (colours weighted by their cover); beside them OUT_DIR/icon.ico, the Windows programs'
// icon, holds the sizes Windows shows (16 to 64 and 256). Built with the project, run by hand; its
// output is committed.
// Usage: make_icon LOGO.png X Y OUT_DIR
#include <png.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <iostream>
#include <string>
#include <vector>

#include "tools/make_icon/ico_file.h"
#include "tools/png_file/png_file.h"

namespace {

constexpr int master_size = 128;
constexpr double margin = 0.04;  // of the square's side, on each side of the letter
constexpr std::array<int, 7> smaller_sizes = {16, 22, 24, 32, 48, 64, 96};
constexpr std::array<int, 6> windows_sizes = {16, 24, 32, 48, 64, 256};

struct Picture {
  int width = 0, height = 0;
  std::vector<double> rgba;  // premultiplied, 0 to 1
  double* at(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
  const double* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

bool read_rgb(const char* path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  width = int(image.width);
  height = int(image.height);
  return true;
}

// The pixels joined (8 ways) to the one at (x, y) that are not pure black.
std::vector<bool> letter_mask(const std::vector<std::uint8_t>& rgb, int width, int height, int x,
                              int y) {
  const auto drawn = [&](int px, int py) {
    const std::uint8_t* p = &rgb[(std::size_t(py) * width + px) * 3];
    return p[0] != 0 || p[1] != 0 || p[2] != 0;
  };
  std::vector<bool> mask(std::size_t(width) * height, false);
  if (!drawn(x, y)) return mask;
  std::vector<std::pair<int, int>> todo{{x, y}};
  mask[std::size_t(y) * width + x] = true;
  while (!todo.empty()) {
    const auto [cx, cy] = todo.back();
    todo.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = cx + dx, ny = cy + dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const std::size_t i = std::size_t(ny) * width + nx;
        if (mask[i] || !drawn(nx, ny)) continue;
        mask[i] = true;
        todo.emplace_back(nx, ny);
      }
  }
  return mask;
}

// The masked letter centred on a transparent square of `side` pixels taken at the logo's scale,
// averaged down (by area) to master_size.
Picture master(const std::vector<std::uint8_t>& rgb, int width, int height,
               const std::vector<bool>& mask) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (mask[std::size_t(y) * width + x]) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  const int w = right - left + 1, h = bottom - top + 1;
  const double side = std::max(w, h) / (1 - 2 * margin);
  const double origin_x = left + w / 2.0 - side / 2, origin_y = top + h / 2.0 - side / 2;
  const double scale = side / master_size;  // logo pixels per icon pixel
  Picture out{master_size, master_size, std::vector<double>(master_size * master_size * 4, 0)};
  for (int y = 0; y < master_size; ++y)
    for (int x = 0; x < master_size; ++x) {
      // The icon pixel's square on the logo, and how much of each logo pixel it covers.
      const double x0 = origin_x + x * scale, x1 = x0 + scale;
      const double y0 = origin_y + y * scale, y1 = y0 + scale;
      double* sum = out.at(x, y);
      for (int ly = int(std::floor(y0)); ly < int(std::ceil(y1)); ++ly)
        for (int lx = int(std::floor(x0)); lx < int(std::ceil(x1)); ++lx) {
          if (lx < 0 || ly < 0 || lx >= width || ly >= height) continue;
          if (!mask[std::size_t(ly) * width + lx]) continue;
          const double cover = (std::min(x1, lx + 1.0) - std::max(x0, double(lx))) *
                               (std::min(y1, ly + 1.0) - std::max(y0, double(ly))) /
                               (scale * scale);
          const std::uint8_t* p = &rgb[(std::size_t(ly) * width + lx) * 3];
          for (int c = 0; c < 3; ++c) sum[c] += cover * p[c] / 255.0;
          sum[3] += cover;
        }
    }
  return out;
}

// `from` averaged down by area to size x size.
Picture shrink(const Picture& from, int size) {
  Picture out{size, size, std::vector<double>(std::size_t(size) * size * 4, 0)};
  const double scale = double(from.width) / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double x0 = x * scale, x1 = x0 + scale, y0 = y * scale, y1 = y0 + scale;
      double* sum = out.at(x, y);
      for (int fy = int(std::floor(y0)); fy < int(std::ceil(y1)); ++fy)
        for (int fx = int(std::floor(x0)); fx < int(std::ceil(x1)); ++fx) {
          const double cover = (std::min(x1, fx + 1.0) - std::max(x0, double(fx))) *
                               (std::min(y1, fy + 1.0) - std::max(y0, double(fy))) /
                               (scale * scale);
          for (int c = 0; c < 4; ++c) sum[c] += cover * from.at(fx, fy)[c];
        }
    }
  return out;
}

Picture doubled(const Picture& from) {
  Picture out{from.width * 2, from.height * 2,
              std::vector<double>(std::size_t(from.width) * from.height * 16)};
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) std::copy_n(from.at(x / 2, y / 2), 4, out.at(x, y));
  return out;
}

std::vector<std::uint8_t> to_rgba(const Picture& picture) {
  std::vector<std::uint8_t> out;
  out.reserve(picture.rgba.size());
  const auto byte = [](double v) {
    return std::uint8_t(std::clamp(std::lround(v * 255), 0L, 255L));
  };
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    const double alpha = picture.rgba[i + 3];
    for (int c = 0; c < 3; ++c) out.push_back(alpha > 0 ? byte(picture.rgba[i + c] / alpha) : 0);
    out.push_back(byte(alpha));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: make_icon LOGO.png X Y OUT_DIR\n";
    return 2;
  }
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  if (!read_rgb(argv[1], width, height, rgb)) {
    std::cerr << "make_icon: cannot read the PNG picture " << argv[1] << "\n";
    return 1;
  }
  int x = -1, y = -1;
  const auto number = [](const char* text, int& out) {
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, out);
    return error == std::errc() && at == end;
  };
  if (!number(argv[2], x) || !number(argv[3], y) || x < 0 || y < 0 || x >= width ||
      y >= height) {
    std::cerr << "make_icon: the point " << argv[2] << "," << argv[3]
              << " is not a pixel of the logo\n";
    return 1;
  }
  const std::vector<bool> mask = letter_mask(rgb, width, height, x, y);
  if (std::find(mask.begin(), mask.end(), true) == mask.end()) {
    std::cerr << "make_icon: nothing is drawn at " << x << "," << y << "\n";
    return 1;
  }
  const Picture big = master(rgb, width, height, mask);
  std::vector<Picture> icons{doubled(big), big};
  for (int size : smaller_sizes) icons.push_back(shrink(big, size));
  const png_file::Options options{.smallest = true, .software = "make_icon"};
  const std::string dir = argv[4];
  std::vector<ico_file::Image> windows_icon;
  for (const Picture& icon : icons) {
    const std::string path =
        dir + "/" + std::to_string(icon.width) + "x" + std::to_string(icon.height) + ".png";
    std::string error;
    if (!png_file::write_rgba(path, icon.width, icon.height, to_rgba(icon), options, error)) {
      std::cerr << "make_icon: " << error << "\n";
      return 1;
    }
    if (std::find(windows_sizes.begin(), windows_sizes.end(), icon.width) == windows_sizes.end())
      continue;
    ico_file::Image image{icon.width, to_rgba(icon), {}};
    if (icon.width == 256) {  // Windows takes its largest size as PNG bytes: the file's own
      std::ifstream png(path, std::ios::binary);
      image.png.assign(std::istreambuf_iterator<char>(png), {});
    }
    windows_icon.push_back(std::move(image));
  }
  std::sort(windows_icon.begin(), windows_icon.end(),
            [](const ico_file::Image& a, const ico_file::Image& b) { return a.size < b.size; });
  const std::vector<std::uint8_t> ico = ico_file::ico_bytes(windows_icon);
  std::ofstream out(dir + "/icon.ico", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
  if (!out.flush()) {
    std::cerr << "make_icon: cannot write " << dir << "/icon.ico\n";
    return 1;
  }
  return 0;
}
