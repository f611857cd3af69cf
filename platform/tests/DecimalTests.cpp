/*
 * Runs tables of texts through the number readers and compares each result with an optional, where
 * empty means the text is refused. The integer table feeds both the signed and the unsigned
 * reader, so their differences show side by side.
 */
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

TEST(Decimal, ReadsOneSignAndDigitsWithinSixtyFourBits)
{
    constexpr auto none = std::nullopt;
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* text;
        std::optional<std::int64_t> integer;
        std::optional<std::int64_t> unsignedValue;
    };
    // The limits are tested one step to either side: 9223372036854775807 is 2^63 - 1 and is read,
    // and one more is refused by the unsigned reader too, as its result is also a signed 64-bit
    // value. A minus sign with digits is refused by that reader alone.
    const Case cases[] = {
        {"0", 0, 0},
        {"0042", 42, 42},
        {"+7", 7, 7},
        {"-7", -7, none},
        {"9223372036854775807", highest, highest},
        {"9223372036854775808", none, none},
        {"-9223372036854775808", lowest, none},
        {"-9223372036854775809", none, none},
        {"", none, none},
        {"+", none, none},
        {"-", none, none},
        {"+-5", none, none},
        {"-+5", none, none},
        {"--5", none, none},
        {" 5", none, none},
        {"5 ", none, none},
        {"1e3", none, none},
        {"0x10", none, none},
        {"\xD9\xA3", none, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::decimalInteger(c.text), c.integer) << c.text;
        EXPECT_EQ(platform::unsignedDecimal(c.text), c.unsignedValue) << c.text;
    }
}

TEST(Decimal, ReadsACNumberWithAnUnderflowAsZero)
{
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // Hexadecimal and exponents count as numbers here: 0x1p4 is 1 times 2^4, so 16. Too small a
    // value becomes zero, but too large a one is refused. The row for -1e-400 holds for a negative
    // zero as well, since -0.0 == 0.0.
    const Case cases[] = {
        {"2.5", 2.5},           {"-2.5", -2.5},          {"+4", 4.0},           {"1e3", 1000.0},
        {"0x1p4", 16.0},        {"-0x10", -16.0},        {"1e-400", 0.0},       {"-1e-400", 0.0},
        {"0.0000e-99999", 0.0}, {"1e400", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"", std::nullopt},     {"+-1", std::nullopt},   {" 1", std::nullopt},  {"1,5", std::nullopt},
        {"0x", std::nullopt},   {"1e", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::cNumber(c.text), c.number) << c.text;
}
