// The icon as Windows programs carry it: one .ico file holding several sizes, each small one a
// 32-bit picture with its transparency mask (what every version of Windows reads), the 256-pixel
// one as PNG bytes (what Windows expects at that size). Called on the tool's own thread.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ico_file {

struct Image {
  int size = 0;                     // width and height, 1 to 256
  std::vector<std::uint8_t> rgba;   // size * size * 4 bytes, rows from the top, straight alpha
  std::vector<std::uint8_t> png;    // when not empty, stored instead of the pixels
};

// The .ico file's bytes for `images`, in their order.
std::vector<std::uint8_t> ico_bytes(std::span<const Image> images);

}  // namespace ico_file
