// The tools' one PNG writer: an 8-bit RGB or RGBA, non-interlaced picture through libpng, with no colour
// chunks (gamma, profiles), so readers use the colours as stored. The file appears under its
// name only once it is whole (see platform/part_file.h). Called on the tool's own thread.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace png_file {

struct Options {
  bool smallest = false;  // the strongest compression, the picture in one IDAT chunk
  const char* software = nullptr;  // when set, a tEXt "Software" chunk with this text
};

// `rgb` holds width * height * 3 bytes, rows from the top. False, with a one-line reason in
// `error` and no file left under the name, when the file cannot be written.
bool write_rgb(const std::string& path, int width, int height, std::span<const std::uint8_t> rgb,
               const Options& options, std::string& error);
// The same with `rgba`: width * height * 4 bytes, each pixel's alpha after its colour.
bool write_rgba(const std::string& path, int width, int height,
                std::span<const std::uint8_t> rgba, const Options& options, std::string& error);

}  // namespace png_file
