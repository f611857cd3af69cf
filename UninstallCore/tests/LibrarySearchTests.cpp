/*
 * Runs the finder steps, one kind at a time, over a made-up Mac and checks path by path which
 * items they attribute to an app, and with which kind, tier, rule and reason. A test first lays
 * out files and folders, then gets a builder for one app, hands it to a step and compares the
 * builder's matches with facts written out beside the paths. The app is the fixture's
 * com.example.tool unless a test builds another identity or its own FixtureMac. Paths that look
 * close but must stay unmatched are checked with the same care, since a wrong match would offer up
 * someone else's files.
 */
#include "UninstallCore/finder/BinaryLinks.h"
#include "UninstallCore/finder/CrashReports.h"
#include "UninstallCore/finder/GroupContainers.h"
#include "UninstallCore/finder/LibrarySearch.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/finder/SafariWebApp.h"
#include "UninstallCore/finder/TemporaryFolders.h"

#include "testsupport/mac/CountingFileSystem.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/MatchFacts.h"
#include "testsupport/mac/ToolSearchTest.h"

#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

#include <map>

using namespace uninstall;
using testsupport::CountingFileSystem;
using testsupport::FixtureBundle;
using testsupport::FixtureMac;

namespace {

using Expected = testsupport::MatchFacts;

// An `expected` of nullopt demands that the path has no match. Failures are reported at this one
// shared line, so the path and the note are what tell the calls apart.
void expectMatch(const Matcher::Builder& builder, const ItemPath& path, const std::optional<Expected>& expected,
                 std::string_view note = "")
{
    EXPECT_EQ(testsupport::matchAt(builder, path), testsupport::describe(expected)) << path.string() << " " << note;
}

// The facts for an item that carries the app's own identifier. The reason holds the app's
// spelling, not the file's: COM.EXAMPLE.TOOL.plist still expects com.example.tool.
Expected exact(Kind kind, std::string_view id = "com.example.tool")
{
    return {kind, Tier::certain, Rule::r1, Reason::exactID(std::string(id))};
}

class LibrarySearch : public testsupport::ToolSearchTest {
protected:
    /// Both Library folders searched by the table, the user's first.
    Matcher::Builder searchLibraries()
    {
        auto builder = search();
        // Both steps fill the same builder, so one search can be checked for the two folders. The
        // flag tells the step whether it has the user's Library: in the cases below, Containers,
        // Preferences/ByHost and Autosave Information match with true and not with false.
        finders::libraryTableStep(builder, mac.roots().homeLibrary(), true);
        finders::libraryTableStep(builder, mac.roots().localLibrary, false);
        return builder;
    }
};

} // namespace

// The rows show where identifiers end. In ByHost the trailing host part is dropped, so
// com.example.tool.0123456789ab is an exact match by r1, while directly in Preferences the same
// name is a longer identifier under r2. com.example.toolkit begins with the same letters, but no
// dot follows them, so it does not match. The app's plain name counts in Application Support, Logs
// and PDF Services, as a likely match by r3, but not in Preferences, where Tool.plist stays
// unmatched.
TEST_F(LibrarySearch, MatchesTheTablesPlacesByIdentifier)
{
    const struct {
        // True places the item in the user's Library, false in the local one.
        bool user;
        const char* below;
        // Whether a folder or a file is made at the path, which can decide the result, as for
        // SyncedPreferences.
        bool folder;
        std::optional<Expected> expected;
    } cases[] = {
        {true, "Preferences/COM.EXAMPLE.TOOL.plist", false, exact(Kind::preferences)},
        {true, "Preferences/ByHost/com.example.tool.0123456789ab.plist", false, exact(Kind::preferences)},
        {true, "Preferences/ByHost/com.example.tool.01234567-89AB-cdef-0123-456789ABCDEF.plist", false,
         exact(Kind::preferences)},
        {true, "Preferences/com.example.tool.0123456789ab.plist", false,
         Expected{Kind::preferences, Tier::certain, Rule::r2, Reason::longerID("com.example.tool.0123456789ab")}},
        {true, "Preferences/com.example.tool.Helper.plist", false,
         Expected{Kind::preferences, Tier::certain, Rule::r2, Reason::longerID("com.example.tool.Helper")}},
        {true, "Preferences/com.example.loginhelper.plist", false,
         Expected{Kind::preferences, Tier::certain, Rule::r2, Reason::declaredInside("com.example.LoginHelper")}},
        {true, "Preferences/.plist", false, std::nullopt},
        {true, "Preferences/com.example.toolkit.plist", false, std::nullopt},
        {true, "Caches/com.example.tool", true, exact(Kind::caches)},
        {true, "Application Support/tool", true,
         Expected{Kind::support, Tier::likely, Rule::r3, Reason::namedLike("Tool")}},
        {true, "Logs/Tool.log", false, Expected{Kind::logs, Tier::likely, Rule::r3, Reason::namedLike("Tool")}},
        {true, "PDF Services/TOOL.workflow", true,
         Expected{Kind::pdfService, Tier::likely, Rule::r3, Reason::namedLike("Tool")}},
        {true, "Preferences/Tool.plist", false, std::nullopt},
        {true, "Help/com.example.tool.help", true, exact(Kind::help)},
        {true, "SyncedPreferences/com.example.tool", true, std::nullopt},
        {true, "Autosave Information/com.example.tool.plist", false, exact(Kind::preferences)},
        {true, "Saved Application State/com.example.tool.savedState", true, exact(Kind::savedState)},
        {true, "Cookies/com.example.tool.binarycookies", false, exact(Kind::webData)},
        {true, "HTTPStorages/com.example.tool", true, exact(Kind::webData)},
        {true, "WebKit/com.example.tool", true, exact(Kind::webData)},
        {true, "Containers/com.example.tool", true, exact(Kind::container)},
        {true, "Application Scripts/com.example.tool", true, exact(Kind::scripts)},
        {true,
         "Application Support/com.apple.sharedfilelist/com.apple.LSSharedFileList.ApplicationRecentDocuments/"
         "com.example.tool.sfl3",
         false, exact(Kind::preferences)},
        {true, "Caches/com.apple.nsurlsessiond/Downloads/com.example.tool", true, exact(Kind::caches)},
        {false, "Preferences/com.example.tool.plist", false, exact(Kind::preferences)},
        {false, "Application Support/Tool", true,
         Expected{Kind::support, Tier::likely, Rule::r3, Reason::namedLike("Tool")}},
        {false, "Containers/com.example.tool", true, std::nullopt},
        {false, "Preferences/ByHost/com.example.tool.0123456789ab.plist", false, std::nullopt},
        {false, "Autosave Information/com.example.tool.plist", false, std::nullopt},
    };
    // The items are all made before the single search, so each row is judged with the others
    // present. The paths are stored in the order of the rows, which lets the index below join the
    // two.
    std::vector<ItemPath> paths;
    for (const auto& c : cases) {
        const ItemPath path = c.user ? mac.userLibrary(c.below) : mac.localLibrary(c.below);
        paths.push_back(c.folder ? mac.folder(path) : mac.file(path));
    }
    // Property lists only: a folder with the right name does not count.
    mac.file(mac.userLibrary("SyncedPreferences/other.plist"));

    const auto builder = searchLibraries();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        expectMatch(builder, paths[i], cases[i].expected);
    // An item that does not qualify is just absent from the matches. It must not turn up as
    // refused or unreadable instead.
    EXPECT_TRUE(builder.refused().empty());
    EXPECT_TRUE(builder.unreadable().empty());
}

// The identifier com.example.tool.agent extends the searched app's own and would match as a longer
// identifier, just as com.example.tool.other does. Since an installed app has exactly that
// identifier, its preferences belong to that app and must be left alone.
TEST_F(LibrarySearch, LeavesLongerIdentifiersThatAnotherAppClaims)
{
    mac.app("Agent", "com.example.tool.agent");
    const ItemPath claimed = mac.file(mac.userLibrary("Preferences/com.example.tool.agent.plist"));
    const ItemPath free = mac.file(mac.userLibrary("Preferences/com.example.tool.other.plist"));
    const auto builder = searchLibraries();
    expectMatch(builder, claimed, std::nullopt);
    expectMatch(builder, free,
                Expected{Kind::preferences, Tier::certain, Rule::r2, Reason::longerID("com.example.tool.other")});
}

TEST_F(LibrarySearch, RecordsPlacesThatCannotBeListed)
{
    const ItemPath caches = mac.folder(mac.userLibrary("Caches"));
    mac.fs()->markUnlistable(caches.string());
    mac.file(mac.localLibrary("Logs"), "a file where a folder belongs");
    const auto findings = searchLibraries().finish();
    // The comparison is with the whole list: the Caches folder that refuses to be listed is
    // reported, while the plain file named Logs is passed over without a word.
    EXPECT_EQ(findings.unreadable, (std::vector<ItemPath>{caches}));
}

// An item one level down, inside a folder named after a maker, matches with that folder's name in
// the reason. The maker's folder gets a match of its own, with tier kept, when something else lies
// beside the app's entry, as com.example.other does in Caches. With the log as its single entry,
// Lonely Corp gets none. An identifier declared inside the bundle, com.example.LoginHelper, stays
// under r2 here too, where the app's own identifier gets r5.
TEST_F(LibrarySearch, FindsTheAppInFoldersNamedAfterItsMaker)
{
    const ItemPath maker = mac.userLibrary("Caches/Example Corp");
    const ItemPath own = mac.folder(maker.appending("com.example.tool"));
    mac.folder(maker.appending("com.example.other"));
    const ItemPath lonely = mac.userLibrary("Logs/Lonely Corp");
    const ItemPath log = mac.file(lonely.appending("com.example.tool.log"));
    const ItemPath nested = mac.folder(mac.localLibrary("Application Support/Example Corp/com.example.LoginHelper"));
    mac.folder(mac.localLibrary("Application Support/Example Corp/Shared"));
    const ItemPath prefsMaker = mac.userLibrary("Preferences/Example Corp");
    const ItemPath prefsChild = mac.file(prefsMaker.appending("com.example.tool.plist"));

    const auto builder = searchLibraries();
    expectMatch(builder, own, Expected{Kind::caches, Tier::certain, Rule::r5, Reason::makerChild("Example Corp")});
    expectMatch(builder, maker, Expected{Kind::makerFolder, Tier::kept, Rule::r5, Reason::makerFolder()});
    expectMatch(builder, log, Expected{Kind::logs, Tier::certain, Rule::r5, Reason::makerChild("Lonely Corp")});
    expectMatch(builder, lonely, std::nullopt, "a maker folder with only the app's entry");
    expectMatch(builder, nested, Expected{Kind::support, Tier::certain, Rule::r2, Reason::makerChild("Example Corp")});
    expectMatch(builder, prefsChild, std::nullopt, "Preferences has no maker folders");
    expectMatch(builder, prefsMaker, std::nullopt);
}

TEST_F(LibrarySearch, MatchesByNameOnlyUnambiguousNamesOfThreeCharacters)
{
    auto builder = search();
    // namedLike() ignores case, accepts the .app ending and answers with the app's own spelling.
    // The whole name has to agree, so the longer "Tool Helper" fails as well as the shorter "Too".
    const std::pair<const char*, std::optional<std::string>> names[] = {
        {"tool", "Tool"},      {"TOOL.app", "Tool"}, {"Tool Helper", std::nullopt},
        {"Too", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(builder.namedLike(name), expected) << name;

    // An app of two characters, and an app whose name another app shares.
    FixtureMac other;
    const auto go = other.app("Go", "com.example.go");
    const auto pad = other.app("Pad", "com.example.pad");
    // This second Pad lies one folder deeper and still counts as a rival, so the name can no
    // longer say whose folder it is.
    other.bundle(ItemPath("/Applications/Vendor/Pad.app"), "com.vendor.pad");
    other.folder(other.userLibrary("Application Support/Go"));
    other.folder(other.userLibrary("Application Support/Pad"));
    // Both folders exist while each app is searched, and the builder must end with no matches at
    // all. So neither app may take the folder with its own name, nor the other's.
    for (const auto* bundle : {&go, &pad}) {
        auto named = FixtureMac::builder(other.matcher(), other.identity(*bundle));
        finders::libraryTableStep(named, other.roots().homeLibrary(), true);
        EXPECT_TRUE(named.matches().empty()) << bundle->path().string();
    }
}

TEST_F(LibrarySearch, FindsItemsInTheTemporaryFolders)
{
    // The test needs at least two temporary folders in the fixture. If there were one, front and
    // back would be the same folder, and making it unlistable would hide the item that has to be
    // found.
    const ItemPath temporary = mac.roots().temporary.front();
    const ItemPath cache = mac.roots().temporary.back();
    const ItemPath own = mac.folder(temporary.appending("com.example.tool"));
    const ItemPath named = mac.folder(temporary.appending("Tool"));
    mac.folder(cache);
    mac.fs()->markUnlistable(cache.string());
    auto builder = search();
    finders::temporaryFolderStep(builder);
    expectMatch(builder, own, exact(Kind::temporary));
    expectMatch(builder, named, std::nullopt, "no names or makers in temporary folders");
    EXPECT_EQ(builder.unreadable(), (std::vector<ItemPath>{cache}));
}

// The step for web apps is stricter than the library table. It takes the exact identifier in the
// user's Preferences, in ByHost with the host part added, and in the container kept under Safari's
// own. A longer identifier, the local Library and a folder with the app's name are left out,
// though the table accepts all three for an ordinary app.
TEST_F(LibrarySearch, FindsAWebAppsDataByItsExactIdentifier)
{
    const std::string id = "com.apple.Safari.WebApp.0B1C2D3E-0000-4000-8000-0123456789AB";
    // The identity is filled in by hand and no bundle is put at its path, so the step has to work
    // from these fields alone.
    AppIdentity webApp;
    webApp.path = mac.roots().home.appending("Applications/Site.app");
    webApp.bundleID = id;
    webApp.name = "Site";
    webApp.webApp = WebApp{"Safari", "example.com"};
    const ItemPath prefs = mac.file(mac.userLibrary("Preferences/" + id + ".plist"));
    const ItemPath byHost = mac.file(mac.userLibrary("Preferences/ByHost/" + id + ".0123456789ab.plist"));
    const ItemPath longer = mac.file(mac.userLibrary("Preferences/" + id + ".more.plist"));
    // The folder's name is the identifier in lower case, while the reason expected below keeps the
    // app's spelling.
    const ItemPath container = mac.folder(mac.userLibrary(
        "Containers/com.apple.Safari.WebApp/Data/Library/Containers/" + platform::unicode::lowercased(id)));
    const ItemPath local = mac.file(mac.localLibrary("Preferences/" + id + ".plist"));
    const ItemPath named = mac.folder(mac.userLibrary("Application Support/Site"));

    auto builder = FixtureMac::builder(mac.matcher(), webApp);
    finders::safariWebApp(builder);
    expectMatch(builder, prefs, exact(Kind::preferences, id));
    expectMatch(builder, byHost, exact(Kind::preferences, id));
    expectMatch(builder, container, exact(Kind::container, id));
    for (const ItemPath& path : {longer, local, named})
        expectMatch(builder, path, std::nullopt);
}

TEST_F(LibrarySearch, FindsGroupContainersAndWhoSharesThem)
{
    // Asks the Mac for a matcher and a builder on each call, so that apps added between two calls
    // have their effect. `alsoRemoving` holds identifiers of apps that go in the same run and
    // therefore do not count as sharing a group.
    const auto matchesOf = [](FixtureMac& mac, const FixtureBundle& bundle, const std::set<std::string>& alsoRemoving) {
        auto builder = FixtureMac::builder(mac.matcher(), mac.identity(bundle), alsoRemoving);
        finders::groupContainers(builder, mac.roots().homeLibrary());
        std::map<std::string, std::string> result;
        // The folder's name is enough as a key, because the search covers a single Group
        // Containers folder.
        for (const auto& [path, match] : builder.matches())
            result[path.name()] = Expected::of(match).description();
        return result;
    };
    const auto container = [](Tier tier, Rule rule, Reason reason) {
        return Expected{Kind::groupContainer, tier, rule, std::move(reason)}.description();
    };

    FixtureMac own;
    const auto app =
        own.app("Tool", "com.example.tool")
            .signature(R"({"team":"TEAM1","groups":["TEAM1.com.example.shared","group.com.example.tool"]})");
    own.folder(own.userLibrary("Group Containers/TEAM1.com.example.shared"));
    own.folder(own.userLibrary("Group Containers/GROUP.COM.EXAMPLE.TOOL"));
    own.folder(own.userLibrary("Group Containers/TEAM1.com.example.unrelated"));
    // The whole map is compared, so TEAM1.com.example.unrelated, which the app does not declare,
    // has to be missing. GROUP.COM.EXAMPLE.TOOL shows that case is ignored and that the reason
    // quotes the group as the signature declares it.
    EXPECT_EQ(
        matchesOf(own, app, {}),
        (std::map<std::string, std::string>{
            {"TEAM1.com.example.shared", container(Tier::certain, Rule::r4, Reason::group("TEAM1.com.example.shared"))},
            {"GROUP.COM.EXAMPLE.TOOL", container(Tier::certain, Rule::r4, Reason::group("group.com.example.tool"))},
        }));

    own.app("Other", "com.example.other").signature(R"({"team":"TEAM1","groups":["TEAM1.com.example.shared"]})");
    // This app is displayed under the name Other too, and the reason expected below lists that
    // name once.
    own.app("Second", "com.example.second")
        .signature(R"({"team":"TEAM2","groups":["TEAM1.com.example.shared"]})")
        .info("CFBundleDisplayName", "Other");
    // If the folder had no match, [] would yield an empty string, which fails the comparison
    // rather than the lookup.
    EXPECT_EQ(matchesOf(own, app, {})["TEAM1.com.example.shared"],
              container(Tier::kept, Rule::r4, Reason::sharedGroup({"Other"})));
    // With both other apps leaving in the same run, nobody else uses the group and the tier goes
    // from kept to certain. COM.EXAMPLE.OTHER is accepted for com.example.other, so case does not
    // matter here either.
    EXPECT_EQ(matchesOf(own, app, {"COM.EXAMPLE.OTHER", "com.example.second"})["TEAM1.com.example.shared"],
              container(Tier::certain, Rule::r4, Reason::group("TEAM1.com.example.shared")));

    // The family's group is shared by every app of the family's team, declared or not.
    const std::string family = "K7W2P9RX4D.com.kelvarine.tessary";
    FixtureMac kin;
    // The app declares the group in its signature, yet the match is expected under r11 and not
    // under r4 as for the groups above.
    const auto member = kin.app("Member", "com.kelvarine.member")
                            .signature(R"({"team":"K7W2P9RX4D","groups":["K7W2P9RX4D.com.kelvarine.tessary"]})");
    kin.folder(kin.userLibrary("Group Containers/" + family));
    EXPECT_EQ(matchesOf(kin, member, {})[family], container(Tier::certain, Rule::r11, Reason::group(family)));
    // Sibling declares no group, and its team alone turns the folder from certain to kept.
    // Stranger belongs to another team and must not be named in the reason.
    kin.app("Sibling", "com.kelvarine.sibling").signature(R"({"team":"K7W2P9RX4D"})");
    kin.app("Stranger", "com.example.stranger").signature(R"({"team":"TEAM1"})");
    EXPECT_EQ(matchesOf(kin, member, {})[family],
              container(Tier::kept, Rule::r11, Reason::harrowlyShared({"Sibling"})));
    EXPECT_EQ(matchesOf(kin, member, {"com.kelvarine.sibling"})[family],
              container(Tier::certain, Rule::r11, Reason::group(family)));
}

TEST_F(LibrarySearch, FindsCrashReportsThatNameTheApp)
{
    const ItemPath reports = mac.userLibrary("Logs/DiagnosticReports");
    const auto report = [&](const std::string& name, const std::string& text) {
        return mac.file(reports.appending(name), text);
    };
    // Blank lines at the start are skipped, and the first line with text is the one that has to
    // hold the identifier, in whatever case.
    const ItemPath own = report("Tool-2026-01-01.ips", "\n\n{\"bundleID\":\"COM.EXAMPLE.TOOL\"}\n{\"more\":1}\n");
    // Subfolders such as Retired are searched as well. An identifier declared inside the bundle
    // counts like the app's own here, with r1, where the library table gives r2.
    const ItemPath helper = report("Retired/Helper.ips", "{\"bundleID\":\"com.example.LoginHelper\",\"pid\":1}");
    const ItemPath other = report("Other.ips", "{\"bundleID\":\"com.example.other\"}");
    // The right identifier is present, but on the second line. The first line with text is not
    // JSON, and that settles it.
    const ItemPath notJSON = report("Broken.ips", "Process: Tool\n{\"bundleID\":\"com.example.tool\"}");
    // Together with the next report this pins down the key and its type: it must be called
    // bundleID and hold a string.
    const ItemPath noID = report("Anonymous.ips", "{\"bundle\":\"com.example.tool\"}");
    const ItemPath number = report("Number.ips", "{\"bundleID\":12}");
    // The content would match, but the ending is compared with its case, so the file is turned
    // down by name before it is opened.
    const ItemPath loud = report("Tool.IPS", "{\"bundleID\":\"com.example.tool\"}");

    // The search goes through this wrapper, which is how the test can tell a file that was read
    // and rejected from one that was never opened.
    auto counting = std::make_shared<CountingFileSystem>(mac.fs());
    auto builder = search({}, counting);
    finders::crashReports(builder, mac.roots().homeLibrary());
    expectMatch(builder, own, Expected{Kind::crashReport, Tier::certain, Rule::r1, Reason::crashReport()});
    expectMatch(builder, helper, Expected{Kind::crashReport, Tier::certain, Rule::r1, Reason::crashReport()});
    for (const ItemPath& path : {other, notJSON, noID, number, loud})
        expectMatch(builder, path, std::nullopt);
    EXPECT_EQ(counting->count(CountingFileSystem::Operation::read, loud), 0) << "only \".ips\" files are read";
}

TEST_F(LibrarySearch, FindsToolLinksIntoTheBundle)
{
    tool.executable("Tool");
    const ItemPath bin = mac.roots().binaries.front();
    const ItemPath absolute = mac.link(bin.appending("tool"), "/Applications/Tool.app/Contents/MacOS/Tool");
    // The target climbs three levels to the root and then takes a detour through Resources. Once
    // the ".." parts are folded away it is the same /Applications/Tool.app/Contents/MacOS/Tool as
    // the absolute link.
    const ItemPath relative =
        mac.link(bin.appending("tool-relative"), "../../../Applications/Tool.app/Contents/Resources/../MacOS/Tool");
    // A link counts when it leads to something inside the bundle. The bundle itself is not inside
    // it, so this link gets no match, and neither does a plain file that merely bears the
    // identifier.
    const ItemPath toBundle = mac.link(bin.appending("tool-app"), "/Applications/Tool.app");
    const ItemPath elsewhere = mac.link(bin.appending("other"), "/Applications/Other.app/Contents/MacOS/Other");
    const ItemPath file = mac.file(bin.appending("com.example.tool"));

    auto builder = search();
    finders::binaryLinks(builder);
    const Expected link{Kind::binary, Tier::certain, Rule::r9, Reason::linkToBundle()};
    expectMatch(builder, absolute, link);
    expectMatch(builder, relative, link);
    for (const ItemPath& path : {toBundle, elsewhere, file})
        expectMatch(builder, path, std::nullopt);
}
