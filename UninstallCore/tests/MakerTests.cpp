#include "UninstallCore/catalog/Maker.h"

#include <gtest/gtest.h>

using namespace uninstall;

namespace {

AppIdentity signedApp(std::optional<std::string> signer, std::optional<std::string> copyright,
                      std::optional<std::string> teamID = std::nullopt)
{
    AppIdentity identity;
    identity.path = ItemPath("/Applications/App.app");
    identity.bundleID = "com.example.app";
    identity.name = "App";
    identity.signature.signer = std::move(signer);
    identity.signature.teamID = std::move(teamID);
    identity.copyright = std::move(copyright);
    return identity;
}

} // namespace

TEST(Maker, NamesTheMakerByTheFirstRuleThatAnswers)
{
    struct Case {
        const char* what;
        AppIdentity identity;
        std::optional<std::string> expected;
    };
    AppIdentity appleSigned = signedApp("Apple Mac OS Application Signing", "Copyright Example Inc.");
    appleSigned.signature.isApple = true;
    AppIdentity appleSource = signedApp(std::nullopt, std::nullopt);
    appleSource.source = AppSource::apple;
    AppIdentity appleWithDeveloperID = signedApp("Developer ID Application: Foo Ltd (ABCDE12345)", std::nullopt);
    appleWithDeveloperID.signature.isApple = true;
    const Case cases[] = {
        {"a Developer ID signer",
         signedApp("Developer ID Application: Foo Ltd (ABCDE12345)", "Copyright Bar", "ABCDE12345"), "Foo Ltd"},
        {"a company with its own parentheses",
         signedApp("Developer ID Application: Foo (Bar) Ltd (ABCDE12345)", std::nullopt), "Foo (Bar) Ltd"},
        {"a signer without a team", signedApp("Developer ID Application: Foo Ltd", std::nullopt), "Foo Ltd"},
        {"nothing after the Developer ID text", signedApp("Developer ID Application: ", "Copyright Bar", "TEAM"), ""},
        {"the Developer ID text within the signer", signedApp("Old Developer ID Application: Foo (T)", std::nullopt),
         "Foo"},
        {"the Developer ID signer before the Apple flag", appleWithDeveloperID, "Foo Ltd"},
        {"an Apple signature", appleSigned, "Apple"},
        {"Apple's own source", appleSource, "Apple"},
        {"an App Store signer falls to the copyright",
         signedApp("Apple Mac OS Application Signing", "\u00A9 2020 Example Inc.", "TEAM"), "Example Inc"},
        {"a copyright of years only falls to the team", signedApp(std::nullopt, "Copyright 2020-2021", "TEAM"), "TEAM"},
        {"a copyright of one character falls to the team", signedApp(std::nullopt, "\u00A9 X", "TEAM"), "TEAM"},
        {"no signer, flags or copyright", signedApp(std::nullopt, std::nullopt, "TEAM"), "TEAM"},
        {"nothing at all", signedApp(std::nullopt, std::nullopt), std::nullopt},
    };
    for (const auto& [what, identity, expected] : cases)
        EXPECT_EQ(Maker::name(identity), expected) << what;
}

TEST(Maker, CleansCopyrightTexts)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Copyright \u00A9 2019\u20132024 Example Inc. All rights reserved.", "Example Inc"},
        {"(c) 2001, 2002 Foo Bar; All rights reserved", "Foo Bar"},
        {"(C) 1999 - 2005   Spaced\t\tOut   Corp.", "Spaced Out Corp"},
        {"Example Inc. All Rights Reserved", "Example Inc. All Rights Reserved"},
        {"copyright 2020 Example", "copyright Example"},
        {"\u00A9 1899 Old Firm", "1899 Old Firm"},
        {"\u00A9 2100 Future Firm", "2100 Future Firm"},
        {"\u00A9 Firm 120201", "Firm 120201"},
        {"\u00A9 Firm2020", "Firm2020"},
        {"\u00A9 2020\nNew Line Ltd\n", "New Line Ltd"},
        {"Copyright \u00A9 2020", std::nullopt},
        {"\u00A9 2020 X.", std::nullopt},
        {"", std::nullopt},
        {"\u00C9diteur \u00C9l\u00E9gant \u00A9 2023", "\u00C9diteur \u00C9l\u00E9gant"},
    };
    for (const auto& [copyright, expected] : cases)
        EXPECT_EQ(Maker::cleanCopyright(copyright), expected) << copyright;
}
