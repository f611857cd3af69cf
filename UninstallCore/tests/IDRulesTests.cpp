/*
 * Pins down how a file name left on disk is tied to an application's bundle identifier. The tests
 * build up from validity and stems to name comparison, then to whether an app's identifier may be
 * used at all, and end with the match and its tier and reason. They share no state; a small
 * builder makes the identities, and the last tests put these in an InstalledApps catalog because a
 * match also depends on the other apps.
 */
#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/ownership/IDMatch.h"

#include <gtest/gtest.h>

using namespace uninstall;

TEST(IDRules, ValidIdentifiersHaveThreeWordParts)
{
    // At least three parts are wanted, none of them empty: "com.example" has two, and
    // "com.example.app." ends in an empty fourth. "_" and "-" pass inside a part, while a space, a
    // slash or another kind of dash spoils it.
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
    // One suffix goes, matched in either case, and the rest keeps its spelling:
    // "com.example.app.log.plist" loses ".plist" but keeps ".log". A name that is nothing but a
    // suffix stays whole, since its stem would be empty.
    const std::pair<const char*, const char*> cases[] = {
        {"com.example.app.plist", "com.example.app"},
        {"COM.EXAMPLE.APP.SAVEDSTATE", "COM.EXAMPLE.APP"},
        {"com.example.app.log.plist", "com.example.app.log"},
        {"Cookies.binarycookies", "Cookies"},
        {"recent.sfl3", "recent"},
        {".plist", ".plist"},
        {"x.plist", "x"},
        {"com.example.app", "com.example.app"},
        {"com.example.app.plist.bak", "com.example.app.plist.bak"},
        {"\u00E9t\u00E9.PLIST", "\u00E9t\u00E9"},
        {"com.example.cookies.binarycoo\u212Aies", "com.example.cookies"}, // Kelvin sign lower-cases to k
    };
    for (auto [name, expected] : cases)
        EXPECT_EQ(IDRules::stem(name, false), expected) << name;
}

TEST(IDRules, StemDropsTrailingUniqueIdentifiersOnlyWhenAsked)
{
    // The suffix goes before the unique identifier, so both leave
    // "com.example.app.0123456789AB.plist". Two shapes count: a hyphenated UUID, or exactly twelve
    // hexadecimal digits. The long run ending in "abcd" has a UUID's 36 characters but no hyphens,
    // so it stays, and so do twelve digits with nothing in front of them.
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
    // The flag works as it does for the stem: with it the twelve digits fall away and the names
    // agree, without it they do not.
    EXPECT_TRUE(IDRules::nameMatches("com.example.app.0123456789ab", "com.example.app", true));
    EXPECT_FALSE(IDRules::nameMatches("com.example.app.0123456789ab", "com.example.app", false));
    EXPECT_TRUE(IDRules::nameMatches("de.mu\u0308ller.app.plist", "DE.M\u00DCLLER.APP", false));
    EXPECT_FALSE(IDRules::nameMatches("com.example.application.plist", "com.example.app", false));
}

namespace {

AppIdentity app(std::string_view path, std::string_view bundleID, std::vector<std::string> nested = {})
{
    // The name is the last path component with its extension, such as "Safari.app". Signature,
    // source and web app keep their defaults, so a test sets what it needs afterwards.
    AppIdentity identity;
    identity.path = ItemPath(path);
    identity.bundleID = bundleID;
    identity.name = ItemPath(path).name();
    identity.nestedIDs = std::move(nested);
    return identity;
}

} // namespace

TEST(IDRules, AppleIdentifiersAreUsableOnlyForApplesApps)
{
    // An identifier under com.apple needs a second sign: an Apple signature here, an Apple source
    // or a web app record below. Checking before and after one field is set shows that this field
    // turns the answer.
    auto safari = app("/Applications/Safari.app", "com.apple.Safari");
    EXPECT_FALSE(IDRules::usableID(safari));
    safari.signature.isApple = true;
    EXPECT_TRUE(IDRules::usableID(safari));

    auto tool = app("/Applications/Tool.app", "COM.APPLE.tool");
    EXPECT_FALSE(IDRules::usableID(tool));
    tool.source = AppSource::apple;
    EXPECT_TRUE(IDRules::usableID(tool));

    auto webApp = app("/Users/u/Applications/Site.app", "com.apple.Safari.WebApp.1234");
    EXPECT_FALSE(IDRules::usableID(webApp));
    webApp.webApp = WebApp{"Safari", "example.com"};
    EXPECT_TRUE(IDRules::usableID(webApp));

    EXPECT_TRUE(IDRules::usableID(app("/Applications/Example.app", "com.example.app")));
    // The prefix has to end at a dot, so "com.applepie" is not Apple's. The next app fails for
    // another reason: "example" has a single part.
    EXPECT_TRUE(IDRules::usableID(app("/Applications/Example.app", "com.applepie.app")));
    EXPECT_FALSE(IDRules::usableID(app("/Applications/Example.app", "example")));
}

TEST(IDRules, MatchesTheAppsOwnNestedAndLongerIdentifiers)
{
    const auto example =
        app("/Applications/Example.app", "com.Example.App", {"com.example.helper", "COM.EXAMPLE.HELPER"});
    const InstalledApps installed({example, app("/Applications/Other.app", "com.other.app")});
    using IDRules::IDMatch;
    // An exact match quotes the identifier as the app spells it, a longer one quotes the stem as
    // found: "com.example.App.Agent.plist" gives "com.example.App.Agent". The longer text must go
    // on after a dot and be valid as a whole, which rules out "com.example.application" and
    // "com.example.app.bad name".
    const std::pair<const char*, std::optional<IDMatch>> cases[] = {
        {"com.example.app.plist", IDMatch{Tier::likely, Reason::exactID("com.Example.App")}},
        {"COM.EXAMPLE.APP", IDMatch{Tier::likely, Reason::exactID("com.Example.App")}},
        {"com.example.app.0123456789ab", IDMatch{Tier::kept, Reason::longerID("com.example.app.0123456789ab")}},
        {"Com.Example.Helper.plist", IDMatch{Tier::kept, Reason::declaredInside("com.example.helper")}},
        {"com.example.App.Agent.plist", IDMatch{Tier::kept, Reason::longerID("com.example.App.Agent")}},
        {"com.example.application", std::nullopt},
        {"com.example.app.", std::nullopt},
        {"com.example.app.bad name", std::nullopt},
        {"com.other.app.plist", std::nullopt},
        {"com.example", std::nullopt},
    };
    for (auto [found, expected] : cases)
        EXPECT_EQ(IDRules::matchID(found, example, installed, false), expected) << found;
    // Cutting the digits off first turns the table's longer identifier into an exact match. The
    // outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(IDRules::matchID("com.example.app.0123456789ab", example, installed, true),
              (IDMatch{Tier::likely, Reason::exactID("com.Example.App")}));
}

TEST(IDRules, LongerIdentifiersOfAnotherInstalledAppAreNotTheApps)
{
    // The agent app owns the longer identifier, so names under it are not the example's. The copy
    // shares the example's identifier and takes nothing from it.
    const auto example = app("/Applications/Example.app", "com.example.app");
    const auto agent = app("/Applications/Agent.app", "com.example.app.agent");
    const auto copy = app("/Users/u/Applications/Example.app", "com.example.app");
    const InstalledApps installed({example, agent, copy});
    EXPECT_EQ(IDRules::matchID("com.example.app.agent", example, installed, false), std::nullopt);
    EXPECT_EQ(IDRules::matchID("com.example.app.agent.plist", example, installed, false), std::nullopt);
    EXPECT_EQ(IDRules::matchID("com.example.app.other", example, installed, false),
              (IDRules::IDMatch{Tier::kept, Reason::longerID("com.example.app.other")}));

    // Without an app of its own, an identifier known elsewhere is claimed too.
    InstalledApps knowing({example});
    knowing.setKnownElsewhere([](const std::string& id) { return id == "com.example.app.daemon"; });
    EXPECT_EQ(IDRules::matchID("com.example.app.daemon", example, knowing, false), std::nullopt);

    // An app whose identifier is not usable matches nothing, not even itself.
    const auto fake = app("/Applications/Fake.app", "com.apple.fake");
    EXPECT_EQ(IDRules::matchID("com.apple.fake.plist", fake, InstalledApps({fake}), false), std::nullopt);
}
