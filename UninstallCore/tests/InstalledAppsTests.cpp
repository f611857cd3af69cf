/*
 * Checks the catalog of installed apps, first how a scan fills it and then how it answers
 * questions about identifiers. The scan tests lay out bundles in a FixtureMac, hand its roots,
 * file system and reader to InstalledApps::scan, and compare the resulting paths in order. The
 * lookup tests skip the scan and build the catalog straight from identities. The claimant tests go
 * furthest: they ask whether an identifier belongs to some app other than the one given, with a
 * settable predicate as the last resort.
 */
#include "UninstallCore/catalog/InstalledApps.h"

#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace uninstall;
using testsupport::FixtureMac;

namespace {

std::vector<std::string> pathsOf(const std::vector<AppIdentity>& apps)
{
    std::vector<std::string> paths;
    for (const auto& app : apps)
        paths.push_back(app.path.string());
    return paths;
}

// Lookups answer with pointers to identities, while apps() gives the identities themselves, hence
// the second overload.
std::vector<std::string> pathsOf(const InstalledApps::Apps& apps)
{
    std::vector<std::string> paths;
    for (const AppIdentity* app : apps)
        paths.push_back(app->path.string());
    return paths;
}

AppIdentity installedApp(std::string path, std::string bundleID, std::string name = "App")
{
    AppIdentity identity;
    identity.path = ItemPath(path);
    identity.bundleID = std::move(bundleID);
    identity.name = std::move(name);
    return identity;
}

} // namespace

TEST(InstalledApps, ScansApplicationFoldersTwoLevelsDeep)
{
    // Two.app lies two folders below /Applications and is found; Three.app lies one deeper and is
    // not. A hidden folder is not entered, yet a bundle whose own name starts with a dot is
    // listed, and the extension may be in capitals. Bundles inside a bundle, links, plain files
    // and a bundle without an Info.plist are left out.
    FixtureMac mac;
    mac.app("Top", "com.example.top");
    mac.bundle(ItemPath("/Applications/Utilities/One.app"), "com.example.one");
    mac.bundle(ItemPath("/Applications/Suite/Tools/Two.app"), "com.example.two");
    mac.bundle(ItemPath("/Applications/Suite/Tools/Deeper/Three.app"), "com.example.three");
    mac.bundle(ItemPath("/Applications/.hidden/Hidden.app"), "com.example.hidden");
    mac.bundle(ItemPath("/Applications/.Dotted.app"), "com.example.dotted");
    mac.bundle(ItemPath("/Applications/LOUD.APP"), "com.example.loud");
    mac.bundle(ItemPath("/Applications/Top.app/Contents/Applications/Inner.app"), "com.example.inner");
    mac.fs()->addLink("/Applications/Linked.app", "/Applications/Top.app");
    mac.fs()->addFile("/Applications/File.app", "not a bundle");
    mac.fs()->addFolder("/Applications/Unreadable.app/Contents");
    mac.userApp("Mine", "com.example.mine");
    mac.bundle(ItemPath("/System/Applications/Notes.app"), "com.apple.Notes");
    mac.bundle(ItemPath("/Volumes/Second/Applications/Away.app"), "com.example.away");

    const auto installed = InstalledApps::scan(mac.roots(), *mac.fs(), mac.reader());
    // Within a root the entries come in name order, and a folder is read where its own name falls:
    // Suite's Two.app stands before Top.app. The roots follow one another, so the index 6 used
    // below is Notes.app and depends on this exact list.
    EXPECT_EQ(pathsOf(installed.apps()),
              (std::vector<std::string>{"/Applications/.Dotted.app", "/Applications/LOUD.APP",
                                        "/Applications/Suite/Tools/Two.app", "/Applications/Top.app",
                                        "/Applications/Utilities/One.app", "/Users/fixture/Applications/Mine.app",
                                        "/System/Applications/Notes.app", "/Volumes/Second/Applications/Away.app"}));
    EXPECT_EQ(installed.apps()[6].source, AppSource::apple);
}

TEST(InstalledApps, ReadsAFolderReachedTwiceOnce)
{
    FixtureMac mac;
    mac.app("Foo", "com.example.foo");
    Roots roots = mac.roots();
    // The same folder is given as two roots, and its app must still appear once.
    roots.applications = {roots.applications.front(), roots.applications.front()};
    const auto installed = InstalledApps::scan(roots, *mac.fs(), mac.reader());
    EXPECT_EQ(pathsOf(installed.apps()), std::vector<std::string>{"/Applications/Foo.app"});
    // Roots that do not exist give an empty catalog, not an error.
    EXPECT_TRUE(InstalledApps::scan(Roots::under(ItemPath("/nowhere")), *mac.fs(), mac.reader()).apps().empty());
}

// A large catalog is read on several threads: each app keeps its own identity, in listing order, and
// the bundles that cannot be read are left out wherever they fall.
TEST(InstalledApps, ManyAppsReadTogetherKeepTheirOrderAndTheirOwnIdentities)
{
    FixtureMac mac;
    std::vector<std::string> expected;
    for (int at = 0; at < 120; ++at) {
        char name[16];
        std::snprintf(name, sizeof name, "App %03d", at);
        // Of the 120 numbers, every third goes to Suite and every seventh has no Info.plist. That
        // makes 18 unreadable bundles, six of them in Suite (0, 21, 42 and so on), so gaps fall in
        // both folders and 102 apps remain.
        const std::string folder = at % 3 == 0 ? "/Applications/Suite/" : "/Applications/";
        const std::string path = folder + name + ".app";
        if (at % 7 == 0) {
            mac.fs()->addFolder(path + "/Contents");
            continue;
        }
        mac.bundle(ItemPath(path), "com.example.app" + std::to_string(at));
        expected.push_back(path);
    }
    // The listing gives the application folder's apps, then those of Suite, each in name order.
    std::stable_partition(expected.begin(), expected.end(),
                          [](const std::string& path) { return !path.starts_with("/Applications/Suite/"); });

    const auto installed = InstalledApps::scan(mac.roots(), *mac.fs(), mac.reader());
    EXPECT_EQ(pathsOf(installed.apps()), expected);
    for (const AppIdentity& app : installed.apps()) {
        // The last seven characters are like "007.app", and the first three of them are the
        // number. Reading it as an integer drops the zeros, giving 7 as in "com.example.app7", so
        // an identity that landed on another app's path would show up here.
        const std::string number = app.path.string().substr(app.path.string().size() - 7, 3);
        EXPECT_EQ(app.bundleID, "com.example.app" + std::to_string(std::stoi(number))) << app.path.string();
    }
}

TEST(InstalledApps, LooksUpInLowerCase)
{
    AppIdentity foo = installedApp("/Applications/Foo.app", "com.Example.Foo", "Foo");
    foo.nestedIDs = {"com.example.foo.Helper"};
    foo.signature.groups = {"group.com.example.SHARED", "com.apple.everything"};
    foo.executable = "foo";
    // The copy differs in its path alone, so a lookup that finds one must find the other as well.
    AppIdentity copy = foo;
    copy.path = ItemPath("/Users/fixture/Applications/Foo.app");
    const InstalledApps installed({foo, copy, installedApp("/Applications/Bar.app", "com.example.bar", "Bar")});

    EXPECT_EQ(pathsOf(installed.appsWithID("COM.EXAMPLE.FOO")),
              (std::vector<std::string>{"/Applications/Foo.app", "/Users/fixture/Applications/Foo.app"}));
    EXPECT_EQ(installed.appsWithNestedID("com.example.foo.helper").size(), 2u);
    EXPECT_EQ(installed.appsInGroup("Group.Com.Example.Shared").size(), 2u);
    EXPECT_EQ(installed.appsInGroup("com.apple.everything").size(), 2u) << "every group the signature lists";
    // "Foo" and the executable "foo" lower-case alike: each copy is listed once for each.
    EXPECT_EQ(installed.appsNamed("FOO").size(), 4u);
    EXPECT_TRUE(installed.appsWithID("com.example.baz").empty());

    // An identifier read from a decomposed file name finds the app that writes it composed.
    const InstalledApps accented({installedApp("/Applications/E.app", "org.\u00E9cole.app")});
    EXPECT_EQ(accented.appsWithID("ORG.E\u0301COLE.APP").size(), 1u);
    EXPECT_TRUE(accented.knows("org.e\u0301cole.app.helper"));
    EXPECT_TRUE(installed.hasNamesake(foo));
    EXPECT_TRUE(installed.hasNamesake(copy));
    // Index 2 is Bar, since the catalog keeps the order in which it was given the apps; nothing
    // else here resembles it.
    EXPECT_FALSE(installed.hasNamesake(installed.apps()[2]));
}

TEST(InstalledApps, KnowsInstalledDeclaredGroupedAndAlsoKnownIdentifiers)
{
    AppIdentity foo = installedApp("/Applications/Foo.app", "com.example.foo");
    foo.nestedIDs = {"com.example.helper"};
    foo.signature.groups = {"TEAM.shared"};
    const InstalledApps installed({foo}, {"org.Known.Tool"});

    // Installed and also-known identifiers cover longer ones that go on after a dot, so
    // "com.example.foo.agent" is known. A nested identifier covers just itself:
    // "com.example.helper" is known, "com.example.helper.x" is not. "com.example.foobar" fails
    // because no dot follows "foo".
    for (const char* known : {"COM.EXAMPLE.FOO", "com.example.foo.agent", "com.example.helper", "team.shared",
                              "org.known.tool", "org.known.tool.more"})
        EXPECT_TRUE(installed.knows(known)) << known;
    for (const char* unknown : {"com.example.foobar", "com.example", "org.known.toolkit", "com.example.helper.x"})
        EXPECT_FALSE(installed.knows(unknown)) << unknown;
    // The extra identifiers are stored in lower case, whatever spelling they were given in.
    EXPECT_EQ(installed.alsoKnown(), std::unordered_set<std::string>{"org.known.tool"});
}

TEST(InstalledApps, FindsTheClaimantOfAnIdentifier)
{
    const AppIdentity s = installedApp("/Applications/S.app", "com.example.s");
    const AppIdentity st = installedApp("/Applications/ST.app", "com.example.s.T");
    AppIdentity declares = installedApp("/Applications/D.app", "com.other.d");
    declares.nestedIDs = {"com.example.s.declared"};
    const AppIdentity copy = installedApp("/Users/fixture/Applications/S.app", "COM.EXAMPLE.S");
    // The order matters: S.app stands before its copy, and the last check expects the first of the
    // two.
    const InstalledApps installed({s, st, declares, copy});

    EXPECT_EQ(installed.claimant("com.example.s.t.x", s), st);
    EXPECT_EQ(installed.claimant("com.example.s.T", s), st);
    EXPECT_FALSE(installed.claimant("com.example.s.t.x", st)) << "a shorter identifier never claims";
    // D.app's own identifier is unrelated; it claims this one because it declares it as nested.
    EXPECT_EQ(installed.claimant("com.example.s.declared", s), declares);
    EXPECT_FALSE(installed.claimant("com.example.s", s)) << "copies of the app never claim";
    EXPECT_FALSE(installed.claimant("com.example.s", copy));
    // S.app and its copy are the only apps this identifier extends, and both carry the asking
    // app's identifier, so nobody claims it.
    EXPECT_FALSE(installed.claimant("com.example.s.other", s));
    EXPECT_EQ(installed.claimant("com.example.s", st), s) << "the first app with the identifier";
}

TEST(InstalledApps, PrefersTheLongestExtendedIdentifier)
{
    const AppIdentity base = installedApp("/Applications/A.app", "a.b.c");
    const InstalledApps installed({base, installedApp("/Applications/AB.app", "a.b.c.d"),
                                   installedApp("/Applications/ABC.app", "a.b.c.d.e"),
                                   installedApp("/Applications/Twin.app", "a.b.c.d.f")});
    // Both "a.b.c.d" and "a.b.c.d.e" are extended by this identifier, and the longer wins. With
    // "a.b.c.d.z" the longer one no longer fits, so AB.app is next.
    EXPECT_EQ(installed.claimant("a.b.c.d.e.z", base)->path, ItemPath("/Applications/ABC.app"));
    EXPECT_EQ(installed.claimant("a.b.c.d.z", base)->path, ItemPath("/Applications/AB.app"));
}

TEST(InstalledApps, AsksTheOwnerForIdentifiersKnownElsewhere)
{
    const AppIdentity s = installedApp("/Applications/S.app", "com.example.s");
    InstalledApps installed({s});
    EXPECT_FALSE(installed.claimant("com.example.s.tool", s));

    // The comparison is exact, so the checks below also show that the predicate receives the
    // identifier in its original case. It says yes to the app's own identifier too, which the
    // claimant must still ignore.
    installed.setKnownElsewhere(
        [](const std::string& id) { return id == "com.example.s.Tool" || id == "com.example.S"; });
    const auto placeholder = installed.claimant("com.example.s.Tool", s);
    // Stops the test when nothing was claimed, because the lines below dereference the result.
    ASSERT_TRUE(placeholder);
    // No installed app stands behind such an identifier, so the claimant is a made-up identity
    // with the root as its path and the identifier as its name.
    EXPECT_EQ(*placeholder, InstalledApps::placeholder("com.example.s.Tool"));
    EXPECT_EQ(placeholder->path, ItemPath("/"));
    EXPECT_EQ(placeholder->name, "com.example.s.Tool");
    EXPECT_EQ(placeholder->architectures, std::vector<std::string>{"arm64"});
    EXPECT_EQ(placeholder->modified, platform::Date::distantPast());
    EXPECT_FALSE(installed.claimant("com.example.S", s)) << "the app's own identifier is never claimed from elsewhere";

    const InstalledApps copy = installed;
    EXPECT_TRUE(copy.claimant("com.example.s.Tool", s)) << "copies keep the owner's predicate";
}

TEST(InstalledApps, LowerCasesSets)
{
    auto lowered = lowercasedAll({"Com.Example.A", "\u00C9COLE.app.X"});
    // Sorting makes the comparison independent of the order returned. The accented text comes
    // last, as its first UTF-8 byte is above the ASCII letters.
    std::sort(lowered.begin(), lowered.end());
    EXPECT_EQ(lowered, (std::vector<std::string>{"com.example.a", "\u00E9cole.app.x"}));
}

TEST(InstalledApps, AnAppWhoseInfoPlistCannotBeReadIsLeftOutAndTheScanGoesOn)
{
    using namespace std::string_view_literals;
    // A binary Info.plist whose CFBundleName is the UTF-16 text "Foö" followed by U+0000.
    constexpr auto info = "bplist00"
                          "\xD2\x01\x02\x03\x04"
                          "\x5F\x10\x12"
                          "CFBundleIdentifier"
                          "\x5C"
                          "CFBundleName"
                          "\x5F\x10\x0F"
                          "com.example.foo"
                          "\x64"
                          "\x00"
                          "F"
                          "\x00"
                          "o"
                          "\x00\xF6"
                          "\x00\x00"
                          "\x08\x0D\x22\x2F\x41"
                          "\0\0\0\0\0\0\x01\x01"
                          "\0\0\0\0\0\0\0\x05"
                          "\0\0\0\0\0\0\0\0"
                          "\0\0\0\0\0\0\0\x4A"sv;
    FixtureMac mac;
    mac.app("Before", "com.example.before");
    // The bytes contain NULs, so they are held as a string_view literal that knows its full
    // length; a plain C string would end at the first NUL. In name order Foo.app falls between the
    // two readable apps, so the scan has to get past it to reach Later.app.
    mac.fs()->addFile("/Applications/Foo.app/Contents/Info.plist", info);
    mac.app("Later", "com.example.later");
    EXPECT_FALSE(mac.reader().read(ItemPath("/Applications/Foo.app")));
    const auto installed = InstalledApps::scan(mac.roots(), *mac.fs(), mac.reader());
    EXPECT_EQ(pathsOf(installed.apps()),
              (std::vector<std::string>{"/Applications/Before.app", "/Applications/Later.app"}));
}
