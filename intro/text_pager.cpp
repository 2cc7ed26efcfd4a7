// Drawing the text pages with the font sprite, and turning them.
#include "intro/text_pager.h"

namespace intro {

std::string page_text_from_file(std::span<const std::uint8_t> file) {
  std::string text;
  text.reserve(file.size());
  for (std::uint8_t c : file)
    if (c != '\n' && c != '\r') text.push_back(char(c));
  return text;
}

// Each character costs a clip, a key setting and a draw. The key setting changes something only
// the first time; after that the sprite already has the key and the call is free.
void draw_text_line(canvas::Canvas& canvas, int sprite, int x, int y, int cell_width,
                    int cell_height, std::string_view line, canvas::Lattice only) {
  for (std::size_t k = 0; k < line.size(); ++k) {
    const int code = static_cast<unsigned char>(line[k]);
    // A code below 32 clips at a negative x, which becomes the blank space cell; one of 126 or
    // more clips at or past the font's right edge, an empty rectangle.
    canvas::clip_sprite(canvas, sprite, cell_width * (code - first_glyph_code), 0, cell_width,
                        cell_height);
    canvas::set_key_colour(canvas, sprite, text_key_colour);
    canvas::display_sprite(canvas, sprite, x + cell_width * int(k), y, only);
  }
}

void draw_page(canvas::Canvas& canvas, std::int32_t offset, std::string_view text,
               canvas::Lattice only) {
  for (int i = 0; i < lines_per_page; ++i) {
    const long long start = 0LL + offset + 1LL * chars_per_line * i;
    std::string_view line;
    if (start >= 0 && start < static_cast<long long>(text.size()))
      line = text.substr(std::size_t(start), chars_per_line);
    draw_text_line(canvas, font_sprite, text_x, text_y + line_spacing * i, glyph_width,
                   glyph_height, line, only);
  }
}

void turn_page(std::int32_t& page_offset, std::int32_t& page_countdown, std::size_t text_length) {
  page_countdown -= 1;
  if (page_countdown != 0) return;
  page_countdown = frames_per_page;
  page_offset += chars_per_page;
  if (static_cast<std::size_t>(page_offset) >= text_length) page_offset = 0;
}

}  // namespace intro
