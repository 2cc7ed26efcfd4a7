// The .ico layout (see ico_file.h): a 6-byte header, a 16-byte entry per image, then the images.
// A picture is a bitmap header (its height counted twice: colours, then the mask), the colours
// bottom row first as blue, green, red, alpha, and a 1-bit mask whose rows are padded to 4 bytes,
// set where the pixel is fully transparent.
#include "tools/make_icon/ico_file.h"

namespace ico_file {

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

constexpr std::uint32_t header_bytes = 6, entry_bytes = 16, bitmap_header_bytes = 40;

std::vector<std::uint8_t> picture(const Image& image) {
  const int n = image.size;
  const std::uint32_t mask_row_bytes = static_cast<std::uint32_t>((n + 31) / 32 * 4);
  const std::uint32_t pixel_bytes = static_cast<std::uint32_t>(n * n * 4);
  std::vector<std::uint8_t> out;
  put32(out, bitmap_header_bytes);
  put32(out, static_cast<std::uint32_t>(n));
  put32(out, static_cast<std::uint32_t>(2 * n));
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, 0);   // uncompressed
  put32(out, pixel_bytes + mask_row_bytes * static_cast<std::uint32_t>(n));
  for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution, palette
  for (int y = n - 1; y >= 0; --y)
    for (int x = 0; x < n; ++x) {
      const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * n + x) * 4];
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  for (int y = n - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(mask_row_bytes, 0);
    for (int x = 0; x < n; ++x)
      if (image.rgba[(static_cast<std::size_t>(y) * n + x) * 4 + 3] == 0)
        row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> ico_bytes(std::span<const Image> images) {
  std::vector<std::vector<std::uint8_t>> data;
  for (const Image& image : images) data.push_back(image.png.empty() ? picture(image) : image.png);
  std::vector<std::uint8_t> out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon
  put16(out, static_cast<unsigned>(images.size()));
  std::uint32_t offset = header_bytes + entry_bytes * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int n = images[i].size;
    out.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));  // 0 stands for 256
    out.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<std::uint32_t>(data[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(data[i].size());
  }
  for (const auto& d : data) out.insert(out.end(), d.begin(), d.end());
  return out;
}

}  // namespace ico_file
