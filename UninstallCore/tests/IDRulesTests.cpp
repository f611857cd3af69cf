#include "UninstallCore/identifiers/IDRules.h"

#include <gtest/gtest.h>

using namespace uninstall;

TEST(IDRules, ValidIdentifiersHaveThreeWordParts)
{
    const std::pair<const char*, bool> cases[] = {
        {"com.example.app", true},
        {"com.ex_ample-1.app2", true},
        {"de.m\u00FCller.\u00E9diteur", true},
        {"de.mu\u0308ller.app", true},       // a letter with a combining mark
        {"jp.\u65E5\u672C.\u0663app", true}, // other scripts, an Arabic-Indic digit
        {"com.example", false},
        {"com.example..app", false},
        {"com.example.app.", false},
        {".com.example.app", false},
        {"com.exa mple.app", false},
        {"com.example.app/x", false},
        {"com.example.\u2014", false},    // a dash that is no "-"
        {"com.example.\u0301app", false}, // a part that begins with a mark
        {"", false},
        {"..", false},
    };
    for (auto [identifier, valid] : cases)
        EXPECT_EQ(IDRules::isValid(identifier), valid) << identifier;
}

TEST(IDRules, StemDropsOneLeftoverSuffix)
{
    const std::pair<const char*, const char*> cases[] = {
        {"com.example.app.plist", "com.example.app"}, {"COM.EXAMPLE.APP.SAVEDSTATE", "COM.EXAMPLE.APP"},
        {"com.example.app.log.plist", "com.example.app.log"}, {"Cookies.binarycookies", "Cookies"},
        {"recent.sfl3", "recent"}, {".plist", ".plist"}, {"x.plist", "x"}, {"com.example.app", "com.example.app"},
        {"com.example.app.plist.bak", "com.example.app.plist.bak"}, {"\u00E9t\u00E9.PLIST", "\u00E9t\u00E9"},
        {"com.example.cookies.binarycoo\u212Aies", "com.example.cookies"}, // Kelvin sign lower-cases to k
    };
    for (auto [name, expected] : cases)
        EXPECT_EQ(IDRules::stem(name, false), expected) << name;
}

TEST(IDRules, StemDropsTrailingUniqueIdentifiersOnlyWhenAsked)
{
    const std::pair<const char*, const char*> cases[] = {
        {"com.example.app.3F2504E0-4F89-11D3-9A0C-0305E82C3301", "com.example.app"},
        {"com.example.app.3f2504e0-4f89-11d3-9a0c-0305e82c3301.plist", "com.example.app"},
        {"com.example.app.0123456789ab", "com.example.app"},
        {"com.example.app.0123456789AB.plist", "com.example.app"},
        {"com.example.app.0123456789a", "com.example.app.0123456789a"},
        {"com.example.app.0123456789abc", "com.example.app.0123456789abc"},
        {"com.example.app.0123456789ag", "com.example.app.0123456789ag"},
        {"com.example.app.3F2504E0-4F89-11D3-9A0C-0305E82C330Z",
            "com.example.app.3F2504E0-4F89-11D3-9A0C-0305E82C330Z"},
        {"com.example.app.3F2504E04F8911D39A0C0305E82C3301abcd",
            "com.example.app.3F2504E04F8911D39A0C0305E82C3301abcd"},
        {"0123456789ab", "0123456789ab"},
    };
    for (auto [name, expected] : cases)
        EXPECT_EQ(IDRules::stem(name, true), expected) << name;
    EXPECT_EQ(IDRules::stem("com.example.app.0123456789ab", false), "com.example.app.0123456789ab");
}

TEST(IDRules, NameMatchesIgnoringCaseAndComposition)
{
    EXPECT_TRUE(IDRules::nameMatches("COM.Example.App.plist", "com.example.app", false));
    EXPECT_TRUE(IDRules::nameMatches("com.example.app.0123456789ab", "com.example.app", true));
    EXPECT_FALSE(IDRules::nameMatches("com.example.app.0123456789ab", "com.example.app", false));
    EXPECT_TRUE(IDRules::nameMatches("de.mu\u0308ller.app.plist", "DE.M\u00DCLLER.APP", false));
    EXPECT_FALSE(IDRules::nameMatches("com.example.application.plist", "com.example.app", false));
}
