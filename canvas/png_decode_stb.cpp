// PNG reading from memory for builds without libpng (the browser): the chunk structure is checked
// here as libpng checks it (lengths inside the buffer, chunk names, the critical chunks' CRCs, a
// known critical chunk set, the size limit, IEND present), then stb_image decodes the pixels.
// Every colour type and bit depth becomes 8-bit RGB, alpha dropped and colours as stored, so the
// pixels equal the libpng reader's. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "canvas/internal.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 4096  // canvas::max_picture_side
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace canvas {
namespace {

static_assert(STBI_MAX_DIMENSIONS == max_picture_side);

constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t max_chunk_length = 0x7FFFFFFFu;

// CRC-32 as PNG uses it (polynomial 0xEDB88320, reflected), one table entry per byte value.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) c = crc_table[(c ^ p[i]) & 255] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}

bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool named(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// The checks libpng makes before and while it reads: true when the chunks are whole up to IEND.
bool chunks_readable(std::span<const std::uint8_t> file) {
  if (file.size() < sizeof signature || std::memcmp(file.data(), signature, sizeof signature) != 0)
    return false;
  std::size_t at = sizeof signature;
  bool first = true, seen_idat = false;
  for (;;) {
    if (file.size() - at < 12) return false;
    const std::uint8_t* chunk = file.data() + at;
    const std::uint32_t length = be32(chunk);
    const std::uint8_t* type = chunk + 4;
    if (length > max_chunk_length || length > file.size() - at - 12) return false;
    for (int i = 0; i < 4; ++i)
      if (!is_letter(type[i])) return false;
    const bool critical = (type[0] & 0x20) == 0;
    if (critical && crc32(type, 4 + std::size_t(length)) != be32(type + 4 + length)) return false;
    if (first) {
      if (!named(type, "IHDR") || length != 13) return false;
      const std::uint32_t width = be32(type + 4), height = be32(type + 8);
      if (width == 0 || height == 0 || width > std::uint32_t(max_picture_side) ||
          height > std::uint32_t(max_picture_side))
        return false;
      first = false;
    } else if (named(type, "IHDR")) {
      return false;
    } else if (named(type, "IDAT")) {
      seen_idat = true;
    } else if (named(type, "IEND")) {
      return seen_idat;
    } else if (critical && !named(type, "PLTE")) {
      return false;  // an unknown critical chunk
    }
    at += 12 + std::size_t(length);
  }
}

}  // namespace

bool decode_png(std::span<const std::uint8_t> file, Image& out) {
  if (!chunks_readable(file) || file.size() > std::size_t(INT32_MAX)) return false;
  int width = 0, height = 0, channels = 0;
  stbi_uc* rgb_bytes = stbi_load_from_memory(file.data(), int(file.size()), &width, &height,
                                             &channels, 3);
  if (rgb_bytes == nullptr) return false;
  out.width = width;
  out.height = height;
  out.pixels.resize(std::size_t(width) * std::size_t(height));
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const stbi_uc* p = rgb_bytes + 3 * i;
    out.pixels[i] = rgb(p[0], p[1], p[2]);
  }
  stbi_image_free(rgb_bytes);
  return true;
}

}  // namespace canvas
