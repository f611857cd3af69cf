/*
 * Checks that SystemVersion::parse takes one to three numbers with dots between them and gives
 * nothing for other text.
 */
#include "TessaryKit/system/SystemVersion.h"

#include <gtest/gtest.h>

using tessary::SystemVersion;

TEST(SystemVersion, ReadsOneToThreeNumbersAndNothingElse)
{
    // Numbers left out become 0, so 26 reads as 26.0.0. Trailing text, a sign, a fourth number or
    // one too large refuses the whole text.
    const std::pair<const char*, std::optional<SystemVersion>> cases[] = {
        {"26", SystemVersion{.major = 26, .minor = 0, .patch = 0}},
        {"15.1", SystemVersion{.major = 15, .minor = 1, .patch = 0}},
        {"14.7.2", SystemVersion{.major = 14, .minor = 7, .patch = 2}},
        {"", std::nullopt},
        {"15.", std::nullopt},
        {".1", std::nullopt},
        {"15.1.2.3", std::nullopt},
        {"15 beta", std::nullopt},
        {"-1.0", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, version] : cases)
        EXPECT_EQ(SystemVersion::parse(text), version) << text;
}
