// Reading a module file for fcplay: the whole file, then the tool's own checks (the "FC14" magic
// and the capacities the loader only wraps, such as a 256th pattern) on top of the replayer's
// checked load. Every failure comes back as one short reason for the user.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fcplay {

// Why `image` cannot be played, or empty when it can: the magic, the replayer's checked load,
// then the counts and sample lengths that the replayer would silently wrap.
std::string module_problem(std::span<const std::uint8_t> image);

// The file's bytes when it is a playable module; otherwise nothing, with `error` saying why
// (cannot open or read, empty, too large, not an FC14 module, or what the checks found).
std::optional<std::vector<std::uint8_t>> read_module(const std::string& path, std::string& error);

}  // namespace fcplay
