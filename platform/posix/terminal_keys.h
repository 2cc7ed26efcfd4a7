// The keys in bytes read from a terminal (see TerminalSession::wait_for_keys): each byte as itself,
// a key sequence (Escape then '[' or 'O', up to its final byte: arrows, F1 as Escape O P) left out,
// so that only a lone Escape stands for the Escape key. Any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

std::string terminal_keys(const std::uint8_t* bytes, std::size_t count);

}  // namespace platform
