// The files the intro carries in its read-only data: the logo, the font, the page text and the
// song. Each is handed over as a view of its bytes; nothing is read from disk at run time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace assets {
std::span<const std::uint8_t> logo_png();
std::span<const std::uint8_t> font_bmp();
std::span<const std::uint8_t> pages_txt();
std::span<const std::uint8_t> song_module();
}  // namespace assets
