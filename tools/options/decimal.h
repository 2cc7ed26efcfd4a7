// Whole numbers on the tools' command lines, one rule for every option and every system: decimal
// digits only, where leading zeros are only zeros (010 is ten, as people read it); a sign, a
// base's prefix (0x, 0o, 0b), spaces, an exponent or anything else is refused, as is a value out
// of the option's range, in one line that names the option, the value and what it takes. fcplay's
// and intro_capture's whole-number options are read through here. Caller's thread.
#pragma once
#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace tool_options {

// The value of `text` when it is decimal digits only (and fits 64 bits), else nothing.
std::optional<std::uint64_t> parse_decimal(std::string_view text);

// The transform of a whole-number option from `min` to `max` (Option::transform: a check would
// not hand its result on): anything else is refused ("--rate: 0x5622 is not a whole number from
// 22050 to 192000 in decimal digits"); what passes goes on without its leading zeros, for CLI11 to
// convert.
CLI::Validator decimal(std::uint64_t min, std::uint64_t max);

}  // namespace tool_options
