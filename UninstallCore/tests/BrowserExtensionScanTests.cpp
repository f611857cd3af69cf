/*
 * Builds small browser profiles in a FixtureMac and checks what BrowserExtensions makes of them. A
 * test writes extension folders, manifests and preference files first, then hands the roots and
 * the file system to scan, which reads them once and returns a sorted list of plain values. The
 * findings call takes one entry of that list and looks at the file system again, so a copy that
 * moved after the scan shows up there. The version comparison that picks the newest folder of an
 * extension is also checked directly.
 */
#include "UninstallCore/extensions/BrowserExtension.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

using namespace uninstall;
using testsupport::FixtureMac;

namespace {

// The text in more is pasted in right after the closing quote of the version, so it has to begin
// with a comma, as in ,"icons":{...}. Nothing is escaped: a quote inside name or version would
// break the JSON.
std::string manifest(std::string_view name, std::string_view version, std::string_view more = "")
{
    return R"({"name":")" + std::string(name) + R"(","version":")" + std::string(version) + "\"" + std::string(more) +
           "}";
}

// Keeps the order of the scan, so comparing the result with a list checks the order as well as the
// content. An entry of Chrome with the id aaaa becomes chrome:aaaa.
std::vector<std::string> ids(const std::vector<BrowserExtension>& extensions)
{
    std::vector<std::string> result;
    for (const auto& extension : extensions)
        result.push_back(std::string(rawValue(extension.browser)) + ":" + extension.id);
    return result;
}

} // namespace

TEST(BrowserExtensionScan, MergesOneExtensionOverTheProfilesOfABrowser)
{
    FixtureMac mac;
    // The returned path is the folder of the extension, one level above the version folder 1.0_0.
    const ItemPath first = mac.chromiumExtension(Browser::chrome, "Default", "aaaa", "1.0_0", manifest("Notes", "1.0"));
    // Makes the first copy larger than the second, so the sum checked below cannot be met by
    // counting one copy twice.
    mac.fs()->addSized(first.appending("1.0_0/blob").string(), 50'000);
    const ItemPath second =
        mac.chromiumExtension(Browser::chrome, "Profile 1", "aaaa", "2.0_0", manifest("Notes Two", "2.0"));
    mac.chromiumExtension(Browser::chrome, "Profile 1", "bbbb", "1_0", manifest("Other", "1"));
    // The same id in another browser has to stay an entry of its own: copies are merged by browser
    // and id together.
    mac.chromiumExtension(Browser::brave, "Default", "aaaa", "1.0_0", manifest("Notes", "1.0"));
    mac.firefoxExtension("abc.default", "addon@example.com");
    // A plain file beside the profile folders, which must not be taken for a profile.
    mac.file(mac.userLibrary("Application Support/Google/Chrome/Local State"), "{}");

    const auto scanned = BrowserExtensions::scan(mac.roots(), *mac.fs());
    ASSERT_EQ(ids(scanned),
              (std::vector<std::string>{"chrome:aaaa", "chrome:bbbb", "brave:aaaa", "firefox:addon@example.com"}));
    const BrowserExtension& notes = scanned[0];
    // Name and version come from the copy in the first profile, even though Profile 1 holds the
    // higher version 2.0.
    EXPECT_EQ(notes.name, "Notes");
    EXPECT_EQ(notes.version, "1.0");
    EXPECT_EQ(notes.paths, (std::vector<ItemPath>{first, second}));
    EXPECT_EQ(notes.profiles, (std::vector<std::string>{"Default", "Profile 1"}));
    // paths and profiles run in the same order, and path() and profile() give the first of each.
    EXPECT_EQ(notes.path(), first);
    EXPECT_EQ(notes.profile(), "Default");
    EXPECT_EQ(notes.size, mac.fs()->size(first) + mac.fs()->size(second));
    EXPECT_GT(mac.fs()->size(first), mac.fs()->size(second));

    const BrowserExtension& firefox = scanned[3];
    // This test writes no extensions.json that could name the add-on, so the id serves as the name
    // and the version stays empty.
    EXPECT_EQ(firefox.name, "addon@example.com");
    EXPECT_EQ(firefox.version, "");
    EXPECT_EQ(firefox.profiles, std::vector<std::string>{"abc.default"});
    EXPECT_FALSE(firefox.icon);
}

TEST(BrowserExtensionScan, LeavesOutWhatTheBrowserOrThePolicyInstalled)
{
    FixtureMac mac;
    // Both profiles get the same seven extensions, so one that is left out in Default still shows
    // up with Profile 1 alone.
    for (const char* profile : {"Default", "Profile 1"})
        for (const char* id : {"policy", "builtin", "oem", "user", "one", "huge", "fraction"})
            mac.chromiumExtension(Browser::edge, profile, id, "1.0_0", manifest(id, "1.0"));
    const ItemPath defaultProfile = mac.browserProfile(Browser::edge, "Default");
    // In this file location 5 or either flag set to true takes the copy in Default off the list,
    // while location 1 with both flags false keeps it. Preferences is written next to it, and the
    // entries of both files have to count.
    mac.file(defaultProfile.appending("Secure Preferences"), R"({"extensions":{"settings":{
        "policy":{"location":5},
        "builtin":{"was_installed_by_default":true},
        "oem":{"was_installed_by_default":false,"was_installed_by_oem":true},
        "user":{"location":1,"was_installed_by_default":false,"was_installed_by_oem":false}}}})");
    // A location that is no whole number within 64 bits is no location.
    mac.file(defaultProfile.appending("Preferences"), R"({"extensions":{"settings":{"one":{"location":10.0},
        "huge":{"location":1e300},"fraction":{"location":5.5}}}})");
    // A settings value that is not an object of objects says nothing.
    mac.file(mac.browserProfile(Browser::edge, "Profile 1").appending("Preferences"),
             R"({"extensions":{"settings":{"policy":{"location":5},"user":3}}})");

    const auto scanned = BrowserExtensions::scan(mac.roots(), *mac.fs());
    std::vector<std::string> listed;
    for (const auto& extension : scanned)
        listed.push_back(extension.id + " " + testing::PrintToString(extension.profiles));
    // The entry one loses Default because 10.0 is a whole number, while 1e300 and 5.5 are ignored
    // and keep it. The entry policy keeps Profile 1 although location 5 is set there, because the
    // 3 beside it spoils the whole settings value.
    EXPECT_EQ(listed, (std::vector<std::string>{
                          R"(builtin { "Profile 1" })",
                          R"(fraction { "Default", "Profile 1" })",
                          R"(huge { "Default", "Profile 1" })",
                          R"(oem { "Profile 1" })",
                          R"(one { "Profile 1" })",
                          R"(policy { "Profile 1" })",
                          R"(user { "Default", "Profile 1" })",
                      }));
}

TEST(BrowserExtensionScan, ReadsNamesVersionsAndIconsOfTheNewestCopy)
{
    FixtureMac mac;
    // Read as text 1.9.0_0 would come after 1.10.0_0, so the name Old in the result would mean the
    // folders were compared as text.
    const ItemPath notes = mac.chromiumExtension(Browser::vivaldi, "Default", "notes", "1.9.0_0",
                                                 manifest("Old", "1.9.0", R"(,"icons":{"16":"icon16.png"})"));
    // The name is a placeholder that is looked up in the messages of the default locale. Of the
    // icons, 128 points out of the version folder and x is no size, which leaves 16 as the one to
    // use.
    mac.file(notes.appending("1.10.0_0/manifest.json"),
             manifest("__MSG_appName__", "1.10.0",
                      R"(,"default_locale":"de","icons":{"16":"img/icon16.png","128":"../icon128.png","x":"a.png"})"));
    mac.file(notes.appending("1.10.0_0/img/icon16.png"), "png");
    // The file does exist, so the larger icon is passed over for its path and not because it is
    // missing.
    mac.file(notes.appending("icon128.png"), "png");
    // The key is written APPNAME while the manifest asks for appName: the lookup ignores case.
    mac.file(notes.appending("1.10.0_0/_locales/de/messages.json"), R"({"APPNAME":{"message":"Notizen"}})");

    // No messages file is written here, so the placeholder cannot be resolved and the id becomes
    // the name.
    const ItemPath plain = mac.chromiumExtension(Browser::vivaldi, "Default", "plain", "1.0_0",
                                                 manifest("__MSG_missing__", "", R"(,"icons":{"16":"a.png","32":7})"));
    mac.file(plain.appending("1.0_0/a.png"), "png");
    // Values of the wrong type cost only the name and the version; the extension stays listed. A
    // manifest that is no JSON object, like the next two, drops it altogether.
    mac.chromiumExtension(Browser::vivaldi, "Default", "unnamed", "1.0_0", R"({"name":5,"version":["1"]})");
    mac.chromiumExtension(Browser::vivaldi, "Default", "broken", "1.0_0", "[1, 2]");
    mac.chromiumExtension(Browser::vivaldi, "Default", "invalid", "1.0_0", "{\"name\":\"\xff\"");
    mac.file(mac.browserProfile(Browser::vivaldi, "Default").appending("Extensions/file"), "not a folder");
    mac.folder(mac.browserProfile(Browser::vivaldi, "Default").appending("Extensions/empty"));

    const auto scanned = BrowserExtensions::scan(mac.roots(), *mac.fs());
    ASSERT_EQ(ids(scanned), (std::vector<std::string>{"vivaldi:notes", "vivaldi:plain", "vivaldi:unnamed"}));
    EXPECT_EQ(scanned[0].name, "Notizen");
    EXPECT_EQ(scanned[0].version, "1.10.0");
    EXPECT_EQ(scanned[0].icon, notes.appending("1.10.0_0/img/icon16.png"));
    // Two version folders still make one path, the folder above them, and the size covers both
    // versions.
    EXPECT_EQ(scanned[0].paths, std::vector<ItemPath>{notes});
    EXPECT_EQ(scanned[0].size, mac.fs()->size(notes));
    EXPECT_EQ(scanned[1].name, "plain");
    EXPECT_EQ(scanned[1].version, "");
    EXPECT_FALSE(scanned[1].icon) << "one icon that is no text drops them all";
    EXPECT_EQ(scanned[2].name, "unnamed");
    EXPECT_EQ(scanned[2].version, "");

    // The folder an update left beside the one the browser uses now is older: the highest version is
    // read, where the order of the names as text would take 1.999.0_0 of these 2,000.
    FixtureMac many;
    for (int minor = 0; minor < 2000; ++minor) {
        const std::string version = "1." + std::to_string(minor) + ".0";
        many.chromiumExtension(Browser::chrome, "Default", "many", version + "_0", manifest("Many", version));
    }
    const auto newest = BrowserExtensions::scan(many.roots(), *many.fs());
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0].version, "1.1999.0");

    // The last value is the expected sign. Missing parts and parts that are no number count as
    // zero, so 1.9 equals 1.9.0_0 and 1.x_0 equals 1.0. Leading zeros do not matter, and the last
    // pair is too large for 64 bits yet must still differ by its final digit.
    const std::tuple<const char*, const char*, int> versions[] = {
        {"1.10.0_0", "1.9.0_0", 1}, {"1.1999.0_0", "1.999.0_0", 1},
        {"1.9.0_0", "1.9.0_0", 0},  {"1.9", "1.9.0_0", 0},
        {"1.x_0", "1.0", 0},        {"2", "10", -1},
        {"001.2", "1.2", 0},        {"99999999999999999999999", "99999999999999999999998", 1},
    };
    for (const auto& [a, b, order] : versions)
        EXPECT_EQ(BrowserExtensions::compareVersionFolders(a, b), order) << a << " " << b;
}

TEST(BrowserExtensionScan, ReadsFirefoxAddOnsFromTheirList)
{
    FixtureMac mac;
    const ItemPath profile = mac.browserProfile(Browser::firefox, "abc.default-release");
    mac.firefoxExtension("abc.default-release", "named@example.com");
    mac.firefoxExtension("abc.default-release", "plain@example.com");
    // A folder ending in .xpi counts as an add-on too, whereas the upper-case ending of the next
    // file does not.
    mac.folder(profile.appending("extensions/folder.xpi"));
    mac.file(profile.appending("extensions/readme.XPI"), "x");
    // Entries are matched to the files by id, whatever their order. A name or version that is no
    // text is ignored, and of two entries with the same id the first one wins.
    mac.file(profile.appending("extensions.json"), R"({"addons":[
        {"id":"plain@example.com","defaultLocale":{"name":7},"version":3},
        {"id":"named@example.com","defaultLocale":{"name":"Named"},"version":"4.1"},
        {"id":"named@example.com","defaultLocale":{"name":"Second"}}]})");

    const auto scanned = BrowserExtensions::scan(mac.roots(), *mac.fs());
    ASSERT_EQ(ids(scanned),
              (std::vector<std::string>{"firefox:folder", "firefox:named@example.com", "firefox:plain@example.com"}));
    EXPECT_EQ(scanned[1].name, "Named");
    EXPECT_EQ(scanned[1].version, "4.1");
    EXPECT_EQ(scanned[1].paths, std::vector<ItemPath>{profile.appending("extensions/named@example.com.xpi")});
    EXPECT_EQ(scanned[2].name, "plain@example.com");
    EXPECT_EQ(scanned[2].version, "");
}

TEST(BrowserExtensionScan, GivesTheFindingsOfTheCopiesStillThere)
{
    FixtureMac mac;
    mac.chromiumExtension(Browser::arc, "Default", "ext", "1_0", manifest("Tabs", "1"));
    const ItemPath second = mac.chromiumExtension(Browser::arc, "Profile 2", "ext", "1_0", manifest("Tabs", "1"));
    const auto scanned = BrowserExtensions::scan(mac.roots(), *mac.fs());
    ASSERT_EQ(scanned.size(), 1u);
    const BrowserExtension extension = scanned[0];

    // The entry is not refreshed after the move below; findings checks its two paths again, which
    // is why the count falls from 2 to 1.
    const auto both = BrowserExtensions::findings(extension, *mac.fs());
    EXPECT_EQ(both.matches.size(), 2u);
    ASSERT_TRUE(mac.fs()->move(second, ItemPath("/elsewhere")));
    const auto findings = BrowserExtensions::findings(extension, *mac.fs());
    // The identifier is put together from the word extension, the raw browser name and the id.
    EXPECT_EQ(findings.app.bundleID, "extension.arc.ext");
    EXPECT_EQ(findings.app.path, extension.path());
    EXPECT_EQ(findings.app.name, "Tabs");
    EXPECT_EQ(findings.app.version, "1");
    EXPECT_EQ(findings.app.source, AppSource::browserExtension);
    EXPECT_EQ(findings.app.architectures, std::vector<std::string>{"arm64"});
    EXPECT_EQ(findings.app.signature, SignatureFacts::blank());
    ASSERT_EQ(findings.matches.size(), 1u);
    const Match& match = findings.matches[0];
    EXPECT_EQ(match.path, extension.path());
    EXPECT_EQ(match.kind, Kind::browserExtension);
    EXPECT_EQ(match.tier, Tier::certain);
    EXPECT_EQ(match.rule, Rule::bundle);
    // The reason carries the display name Arc, not the raw name arc used in the identifier above.
    EXPECT_EQ(match.reason, (Reason::ExtensionIn{"Tabs", "Arc", "Default"}));
    EXPECT_EQ(match.size, mac.fs()->size(extension.path()));
    // A copy that is gone is dropped without a trace: it counts neither as refused nor as
    // unreadable.
    EXPECT_TRUE(findings.refused.empty());
    EXPECT_TRUE(findings.unreadable.empty());
}
