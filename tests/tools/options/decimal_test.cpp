// Whole numbers on the command line: decimal digits only, leading zeros being zeros; anything else,
// or a value out of the option's range, refused with one line naming the option and the value.
#include "tools/options/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tool_options {
namespace {

TEST(Decimal, DigitsOnlyAndLeadingZerosAreZeros) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> value;
  };
  const Case cases[] = {{"0", 0},
                        {"000", 0},
                        {"060000", 60'000},
                        {"010", 10},
                        {"18446744073709551615", UINT64_MAX},
                        {"18446744073709551616", std::nullopt},  // past 64 bits
                        {"", std::nullopt},
                        {"0x5622", std::nullopt},
                        {"0o17", std::nullopt},
                        {"0b101", std::nullopt},
                        {"+5", std::nullopt},
                        {"-5", std::nullopt},
                        {" 5", std::nullopt},
                        {"5 ", std::nullopt},
                        {"1e3", std::nullopt},
                        {"4.0", std::nullopt},
                        {"1'000", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(parse_decimal(c.text), c.value) << '"' << c.text << '"';
}

// Through CLI11 as the tools add their options: the value converted is the decimal one, and a
// refusal is the parse error's one line.
TEST(Decimal, AnOptionTakesDecimalInItsRangeAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> value;  // nothing: refused
  };
  const Case cases[] = {{"048000", 48'000}, {"192000", 192'000}, {"22050", 22'050},
                        {"22049", std::nullopt}, {"0x5622", std::nullopt},
                        {"4294967296", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CLI::App app;
    std::uint32_t rate = 0;
    app.add_option("--rate", rate)->transform(decimal(22'050, 192'000));
    std::vector<std::string> args = {c.text, "--rate"};  // CLI11 reads them from the back
    try {
      app.parse(args);
      ASSERT_TRUE(c.value.has_value()) << "accepted as " << rate;
      EXPECT_EQ(rate, *c.value);
    } catch (const CLI::ParseError& e) {
      ASSERT_FALSE(c.value.has_value()) << e.what();
      EXPECT_EQ(std::string(e.what()), std::string("--rate: ") + c.text +
                                           " is not a whole number from 22050 to 192000 in "
                                           "decimal digits");
    }
  }
}

}  // namespace
}  // namespace tool_options
