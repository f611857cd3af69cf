/*
 * Checks how settings are read from an information dictionary and turned into typed values and
 * product names. The configuration first keeps the entries that are text, then the lookup by key
 * treats empty and placeholder values as missing. The typed accessors, the update check and
 * Product build on that lookup, so they inherit its idea of a missing value. The last test follows
 * the whole path from a file on disk.
 */
#include "TessaryKit/config/OwnerConfig.h"

#include "platform/plist/Plist.h"
#include "platform/resources/MainBundle.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using platform::PlistDictionary;
using platform::PlistValue;
using tessary::OwnerConfig;
using tessary::Product;

TEST(OwnerConfig, KeepsOnlyTextValues)
{
    // Entries of other types are dropped when the configuration is made, not converted, so the
    // number 3 does not turn into the text "3".
    const OwnerConfig config(PlistDictionary{
        {"QTSupportEmail", "help@example.com"},
        {"Number", 3},
        {"Flag", true},
        {"List", platform::PlistArray{PlistValue("x")}},
        {"When", platform::Date{0}},
    });
    EXPECT_EQ(config.info, (std::map<std::string, std::string, std::less<>>{{"QTSupportEmail", "help@example.com"}}));
    EXPECT_FALSE(config.string("Number")); // the key exists, but not as text
    EXPECT_TRUE(OwnerConfig().info.empty());
}

TEST(OwnerConfig, EmptyOrPlaceholderValuesAreMissing)
{
    // The marker counts wherever it stands in the value, but just in capitals. A single space is
    // not empty and is returned as it is.
    const OwnerConfig config(PlistDictionary{
        {"Marked", "x PLACEHOLDER y"},
        {"Lower", "placeholder"},
        {"Blank", " "},
        {"Empty", ""},
        {"Host", "https://PLACEHOLDER.example.com"},
    });
    // clang-format off
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Marked", std::nullopt}, {"Lower", "placeholder"}, {"Blank", " "},
        {"Empty", std::nullopt},  {"Host", std::nullopt},   {"Absent", std::nullopt},
        {"marked", std::nullopt}, // keys are case-sensitive
    };
    // clang-format on
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(config.string(key), expected) << key;
}

TEST(OwnerConfig, TypedAccessors)
{
    // The address is handed back without a check of its form, whereas links are parsed and the
    // space in one of them comes out as %20. The key QTQorAppsURL holds the marker, so its
    // accessor gives nothing before any parsing matters.
    const OwnerConfig config(PlistDictionary{
        {"QTSupportEmail", "not an address"},
        {"QTSiteURL", "https://example.com/uninstall"},
        {"QTQorAppsURL", "https://PLACEHOLDER/apps.json"},
        {"QTHarrowlyURL", "https://example.com/a b"},
        {"QTReleaseDate", "2024-02-29"},
        {"SUFeedURL", "not parsed"},
    });
    EXPECT_EQ(config.supportEmail(), "not an address");
    ASSERT_TRUE(config.siteURL());
    EXPECT_EQ(config.siteURL()->string(), "https://example.com/uninstall");
    EXPECT_EQ(config.siteURL()->host(), "example.com");
    EXPECT_FALSE(config.qorAppsURL());
    EXPECT_EQ(config.harrowlyURL()->string(), "https://example.com/a%20b");
    // The day counts from 1 January 1970. 1 January 2024 is day 19,723, and 59 days later comes 29
    // February, which also shows that leap days are accepted.
    EXPECT_EQ(config.releaseDay(), tessary::ReleaseDay{19'782});
    // A feed alone is not enough, since the dictionary has no entry for the key.
    EXPECT_FALSE(config.updatesConfigured());

    // A thirteenth month and a date without leading zeros are refused as well as the missing
    // values, so the form must be exactly four, two and two digits.
    for (const char* bad : {"2024-13-01", "2024-2-5", "PLACEHOLDER", ""}) {
        const OwnerConfig dated(PlistDictionary{{"QTReleaseDate", bad}});
        EXPECT_FALSE(dated.releaseDay()) << bad;
    }
}

TEST(OwnerConfig, UpdatesAreConfiguredOnlyWithBothFeedAndKey)
{
    // A null pointer here means that the entry is left out of the dictionary altogether. That is a
    // different input from the empty text in the last case, though both must count as missing.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"https://example.com/feed.xml", "a2V5", true},
        {"https://example.com/feed.xml", nullptr, false},
        {nullptr, "a2V5", false},
        {"https://example.com/feed.xml", "PLACEHOLDER", false},
        {"", "a2V5", false},
    };
    for (auto [feed, key, expected] : cases) {
        PlistDictionary information;
        if (feed)
            information.emplace("SUFeedURL", feed);
        if (key)
            information.emplace("SUPublicEDKey", key);
        EXPECT_EQ(OwnerConfig(information).updatesConfigured(), expected)
            << (feed ? feed : "-") << " " << (key ? key : "-");
    }
}

TEST(Product, NamesFallBackWithoutMixing)
{
    struct Case {
        PlistDictionary information;
        Product expected;
    };
    // The program's name falls back from the display name to the bundle name and then to a
    // question mark. The second name has its own source and its own question mark, and it never
    // borrows the program's name, as the second case shows.
    const Case cases[] = {
        {{{"CFBundleDisplayName", "Uninstall Pro"}, {"CFBundleName", "Uninstall"}, {"QTQorName", "Tessary"}},
         Product("Uninstall Pro", "Tessary")},
        {{{"CFBundleName", "Uninstall"}}, Product("Uninstall", "?")},
        {{{"CFBundleDisplayName", "PLACEHOLDER"}, {"CFBundleName", "Uninstall"}}, Product("Uninstall", "?")},
        {{{"CFBundleDisplayName", ""}, {"QTQorName", "x PLACEHOLDER"}}, Product("?", "?")},
        {{}, Product("?", "?")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Product(OwnerConfig(c.information)), c.expected) << c.expected.name;
}

TEST(OwnerConfig, ReadsAnInformationFile)
{
    testsupport::TempFolder base;
    // The helper returns the path of the file it wrote inside the temporary folder.
    const auto file = base.write("Uninstall.app/Contents/Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleName</key><string>Uninstall</string>
<key>QTReleaseDate</key><string>2024-01-01</string>
<key>LSMinimumSystemVersion</key><integer>26</integer>
</dict></plist>)");
    const auto information = platform::informationAt(file.string());
    // The result is dereferenced next, so the test has to stop here if the file could not be read.
    ASSERT_TRUE(information);
    const OwnerConfig config(*information);
    EXPECT_EQ(Product(config), Product("Uninstall", "?"));
    EXPECT_EQ(config.releaseDay(), tessary::ReleaseDay{19'723});
    // The file has three entries, but the system version is an integer and is dropped, which
    // leaves two.
    EXPECT_EQ(config.info.size(), 2u);
    EXPECT_FALSE(platform::informationAt((base / "missing.plist").string()));
    // The file exists, but its top level is an array where a dictionary is needed, so it gives
    // nothing, just like the missing file.
    EXPECT_FALSE(platform::informationAt(base.write("array.plist", "<plist><array/></plist>").string()));
}
