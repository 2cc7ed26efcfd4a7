// The text pages: the page text taken from its embedded file, drawing a page and a line of it with
// the font sprite's glyph cells, and the page counter that turns the pages. Main thread only.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "canvas/canvas.h"

namespace intro {

constexpr int chars_per_line = 57;
constexpr int lines_per_page = 17;
constexpr int chars_per_page = chars_per_line * lines_per_page;  // 969
constexpr std::int32_t frames_per_page = 360;
constexpr int text_x = 94;        // first column of every line
constexpr int text_y = 197;       // top row of the first line
constexpr int line_spacing = 14;  // cells are 16 high, so each line overlaps the next by 2 rows
constexpr int glyph_width = 8;
constexpr int glyph_height = 16;
constexpr int font_sprite = 0;        // the sprite that holds the glyph cells
constexpr int first_glyph_code = 32;  // the font's cell 0
// The font's background, RGB(0x33,0x33,0x55): the key that leaves only glyph pixels drawn.
constexpr canvas::Colour text_key_colour = canvas::rgb(0x33, 0x33, 0x55);

// The page text is the file's lines concatenated: line ends (LF or CR LF) are dropped and nothing
// else is checked, so a malformed file still shows whatever it holds.
std::string page_text_from_file(std::span<const std::uint8_t> file);

// Draws `line` with the glyph cells of `sprite`, its first cell's top-left at (x, y), on the
// pixels of `only`. Codes outside the font show as empty cells and still take their place.
void draw_text_line(canvas::Canvas& canvas, int sprite, int x, int y, int cell_width,
                    int cell_height, std::string_view line,
                    canvas::Lattice only = canvas::every_pixel);

// Draws the 17 lines of the page that starts at character `offset` of `text`, with sprite 0;
// lines past the text's end draw nothing and a last partial line only what it has.
void draw_page(canvas::Canvas& canvas, std::int32_t offset, std::string_view text,
               canvas::Lattice only = canvas::every_pixel);

// Once per frame after draw_page: counts the frame and, every 360 frames, moves to the next page,
// back to the first after the last.
void turn_page(std::int32_t& page_offset, std::int32_t& page_countdown, std::size_t text_length);

}  // namespace intro
