// The pattern view: the four voices' rows around the row being heard, as a tracker shows them,
// one line a row (at most 79 columns): the row number, then per voice the note heard (with its
// entry's note transpose), the instrument (with the sound transpose) and the row's command
// (portamento on "^NN" or off "^--"). The heard row is marked ">". Pure formatting over the
// library's fc14_get_pattern; shared by the live player (fitted to its terminal) and the player
// page. Any thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fc14/fc14.h"

namespace player {

constexpr int pattern_view_rows = 7;  // the heard row with three before and three after

// "C-3", "F#1", "C-0" for a note value (its period-table index), "^^^" for the table's top
// notes that all play its highest period.
std::string note_name(int note);

// The view of `entry` and `row` (as the status line's heard position gives them); empty when the
// module has no such entry.
std::vector<std::string> pattern_view(const fc14_module* module, std::uint32_t entry,
                                      std::uint32_t row);
// The same within `columns` (status_line.h: usable_columns) and at most `lines` lines: the voices
// that fit, from voice 0 on, every line cut to the width, and when the lines are fewer than the
// view's, the heard row with the rows around it that fit, under the head line when two or more
// fit.
std::vector<std::string> pattern_view(const fc14_module* module, std::uint32_t entry,
                                      std::uint32_t row, int columns, std::size_t lines);

}  // namespace player
