// Decimal whole-number options (see decimal.h).
#include "tools/options/decimal.h"

#include <charconv>
#include <string>

namespace tool_options {

std::optional<std::uint64_t> parse_decimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint64_t value = 0;
  // With only digits left after the loop, overflow is the one way this can fail:
  // 18446744073709551616, one past the 64-bit limit, gives nothing.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

CLI::Validator decimal(std::uint64_t min, std::uint64_t max) {
  const std::string range = std::to_string(min) + " to " + std::to_string(max);
  // The lambda captures by value, since the validator is used after this call has returned.
  return CLI::Validator(
      [min, max, range](std::string& input) -> std::string {
        const std::optional<std::uint64_t> value = parse_decimal(input);
        if (!value || *value < min || *value > max)
          return input + " is not a whole number from " + range + " in decimal digits";
        // Written back in plain form: 010 goes on as 10, so no later conversion can take the
        // leading zero for octal.
        input = std::to_string(*value);
        return {};
      },
      "decimal in [" + range + "]");
}

}  // namespace tool_options
