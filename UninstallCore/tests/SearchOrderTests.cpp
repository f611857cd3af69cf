/*
 * Runs whole searches on a fixture Mac and checks what they find, which folders they list and how
 * often. The fixture puts the same items of one app into both Libraries, and everything() states
 * which of them a full search has to report. A counting file system wraps the fixture's own, so a
 * test can total the calls, watch them through a callback or use that callback to stop the search
 * midway. Other tests cover an Apple identifier and a web app, where far less may be found.
 */
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/places/LibraryPlace.h"

#include "testsupport/mac/CountingFileSystem.h"
#include "testsupport/mac/MatchFacts.h"
#include "testsupport/mac/ToolSearchTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace uninstall;
using testsupport::CountingFileSystem;
using testsupport::FixtureMac;
using Expected = testsupport::MatchFacts;

namespace {

/// What a search found: each match's path with its facts.
std::map<std::string, std::string> found(const Findings& findings)
{
    std::map<std::string, std::string> result;
    // The path is the key, so two matches for one path would leave a single entry. Tests that must
    // notice duplicates use paths() instead.
    for (const Match& match : findings.matches)
        result[match.path.string()] = Expected::of(match).description();
    return result;
}

// Keeps duplicates and the order of the matches, both of which found() loses.
std::vector<std::string> paths(const Findings& findings)
{
    std::vector<std::string> result;
    for (const Match& match : findings.matches)
        result.push_back(match.path.string());
    return result;
}

// The facts expected of the app bundle itself, whichever app is searched for.
const std::string theApp = Expected{Kind::bundle, Tier::certain, Rule::bundle, Reason::theApp()}.description();

/// The Tool app signed by TEAM1 with one item of its own in every place the search visits, and the
/// same kinds of items in the Library where they are not looked for.
class SearchOrder : public testsupport::ToolSearchTest {
protected:
    SearchOrder()
    {
        // The team and the group are what tie the Group Containers and Application Scripts items
        // below to the app.
        tool.executable("Tool").signature(R"({"team":"TEAM1","groups":["TEAM1.com.example.tool"]})");
        const std::string uuid = "0B1C2D3E-0000-4000-8000-0123456789AB";
        // Each of the twelve items goes into both Libraries, although seven are expected in just
        // one of them. The copy in the other Library is a decoy that shows up as an extra match if
        // the search looks there.
        for (const ItemPath& library : {mac.roots().homeLibrary(), mac.roots().localLibrary}) {
            const auto at = [&](std::string_view below) { return library.appending(below); };
            mac.file(at("Preferences/com.example.tool.plist"));
            mac.folder(at("Group Containers/TEAM1.com.example.tool"));
            mac.folder(at("Application Scripts/TEAM1.scripts"));
            // The folder is named by a UUID, so the identifier in this metadata is its one link to
            // the app. The expected match is the container folder, not the plist.
            mac.plist(at("Containers/" + uuid + "/.com.apple.containermanagerd.metadata.plist"),
                      {{"MCMMetadataIdentifier", "com.example.tool"}});
            mac.file(at("Application Support/CrashReporter/Tool_" + uuid + ".plist"));
            // The manifest belongs to the app through the path it holds, which leads into the
            // bundle.
            mac.file(at("Application Support/Mozilla/NativeMessagingHosts/tool.json"),
                     R"({"path":")" + tool.path().string() + R"(/Contents/MacOS/Tool"})");
            mac.bundle(at("PreferencePanes/Tool.prefPane"), "com.example.tool.prefs");
            mac.file(at("Logs/DiagnosticReports/Tool.ips"), R"({"bundleID":"com.example.tool"})");
            mac.plist(at("LaunchAgents/com.example.tool.agent.plist"), {{"Label", "com.example.tool.agent"}});
            mac.plist(at("LaunchDaemons/com.example.tool.daemon.plist"), {{"Label", "com.example.tool.daemon"}});
            mac.file(at("PrivilegedHelperTools/com.example.tool.helper"));
            mac.bundle(at("Extensions/Tool.kext"), "com.example.tool.driver");
        }
        mac.file(mac.roots().temporary.front().appending("com.example.tool"));
        mac.link(mac.roots().binaries.front().appending("tool"), tool.path().string() + "/Contents/MacOS/Tool");
        mac.file(ItemPath("/Library/Application Support/Example/tool.dat"));
        // The receipt lists the file without a leading slash. Both the file and the receipt itself
        // are expected among the matches.
        record = mac.receipt("com.example.tool.pkg",
                             std::vector<std::string>{"Library/Application Support/Example/tool.dat"});
        mac.folder(mac.userLibrary("Caches/Tool Known"));
        // The tilde stands for the home folder, so this entry names the folder made on the line
        // above.
        mac.knownApp("com.example.tool", {"~/Library/Caches/Tool Known"});
    }

    std::string user(std::string_view below) const { return mac.userLibrary(below).string(); }
    std::string local(std::string_view below) const { return mac.localLibrary(below).string(); }

    /// Everything the search finds on this Mac, in match order.
    std::vector<std::string> everything() const
    {
        // Where each kind of item is looked for can be read from this list. Containers, Group
        // Containers, Application Scripts and CrashReporter count in the home Library alone;
        // Extensions, LaunchDaemons and PrivilegedHelperTools in the local one alone; the other
        // five kinds appear under both. A change to the places a search visits has to be made here
        // too.
        return {
            tool.path().string(),
            user("Application Scripts/TEAM1.scripts"),
            user("Application Support/CrashReporter/Tool_0B1C2D3E-0000-4000-8000-0123456789AB.plist"),
            user("Application Support/Mozilla/NativeMessagingHosts/tool.json"),
            user("Caches/Tool Known"),
            user("Containers/0B1C2D3E-0000-4000-8000-0123456789AB"),
            user("Group Containers/TEAM1.com.example.tool"),
            user("LaunchAgents/com.example.tool.agent.plist"),
            user("Logs/DiagnosticReports/Tool.ips"),
            user("PreferencePanes/Tool.prefPane"),
            user("Preferences/com.example.tool.plist"),
            local("Application Support/Example/tool.dat"),
            local("Application Support/Mozilla/NativeMessagingHosts/tool.json"),
            local("Extensions/Tool.kext"),
            local("LaunchAgents/com.example.tool.agent.plist"),
            local("LaunchDaemons/com.example.tool.daemon.plist"),
            local("Logs/DiagnosticReports/Tool.ips"),
            local("PreferencePanes/Tool.prefPane"),
            local("Preferences/com.example.tool.plist"),
            local("PrivilegedHelperTools/com.example.tool.helper"),
            mac.roots().binaries.front().appending("tool").string(),
            mac.roots().temporary.front().appending("com.example.tool").string(),
            tool.path().appending("Contents/Library/LoginItems/Tool Helper.app").string(),
            record.string(),
        };
    }

    // Path of the receipt, set by the constructor so that everything() can name it.
    ItemPath record;
};

} // namespace

TEST_F(SearchOrder, VisitsEveryPlaceOnceInTheLibrariesWhereItBelongs)
{
    auto counting = std::make_shared<CountingFileSystem>(mac.fs());
    const auto findings = mac.matcher(counting).search(mac.identity(tool), {"com.example.tool"});

    // Sorting takes the match order out of the comparison but keeps duplicates, so an item
    // reported twice still fails.
    auto expected = everything();
    auto actual = paths(findings);
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(found(findings)[tool.path().string()], theApp);
    EXPECT_TRUE(findings.refused.empty());
    EXPECT_TRUE(findings.unreadable.empty());

    int listings = 0;
    for (const ItemPath& path : mac.fs()->allPaths()) {
        const int count = counting->count(CountingFileSystem::Operation::children, path);
        EXPECT_LE(count, 1) << path.string() << " is listed " << count << " times";
        listings += count;
    }
    // Without this, a counter that never counts would pass the loop above, since zero is also at
    // most one.
    EXPECT_GT(listings, 0);
}

TEST_F(SearchOrder, ListsOnlyPlacesWhoseContentsTheSafetyRulesLetGo)
{
    std::vector<ItemPath> places;
    // Each place is created as well as noted, so that the search finds a folder to list there.
    for (const ItemPath& library : {mac.roots().homeLibrary(), mac.roots().localLibrary})
        for (const LibraryPlace place : allLibraryPlaces)
            places.push_back(mac.folder(placeIn(library, place)));
    for (const auto* folders : {&mac.roots().temporary, &mac.roots().binaries})
        for (const ItemPath& folder : *folders)
            places.push_back(mac.folder(folder));
    // The same app marked as a web app, which takes the search through a smaller set of places.
    AppIdentity webApp = mac.identity(tool);
    webApp.webApp = WebApp{"Safari", "example.com"};

    for (const AppIdentity& app : {mac.identity(tool), webApp}) {
        auto counting = std::make_shared<CountingFileSystem>(mac.fs());
        std::set<ItemPath> listed;
        // A canList call marks a folder whose contents the search is about to use. Recording the
        // calls gives the folders really visited, not those the matcher is meant to visit.
        counting->onCall([&](CountingFileSystem::Operation operation, const ItemPath& path) {
            if (operation == CountingFileSystem::Operation::canList)
                listed.insert(path);
        });
        const auto matcher = mac.matcher(counting);
        matcher.search(app);

        // The lower bound keeps the loop below from passing on an empty or nearly empty set.
        EXPECT_GE(listed.size(), app.webApp ? 18u : 40u) << "the search lists the places";
        for (const ItemPath& folder : listed) {
            EXPECT_NE(std::find(places.begin(), places.end(), folder), places.end()) << folder.string();
            // A made-up item directly in the folder stands for whatever the search might find
            // there. If Safety refused it, the search would offer matches that could not be
            // removed.
            EXPECT_EQ(matcher.safety().refusalFor(folder.appending("com.example.tool.plist")), std::nullopt)
                << folder.string();
        }
    }
}

TEST_F(SearchOrder, FindsTheBundleAloneForAnAppWhoseIdentifierCannotBeUsed)
{
    const auto apple = mac.app("Fake", "com.apple.fake");
    // The name fits the identifier exactly, so the file would be a match if the identifier were
    // used at all.
    mac.file(mac.userLibrary("Preferences/com.apple.fake.plist"));
    auto counting = std::make_shared<CountingFileSystem>(mac.fs());
    const auto findings = mac.matcher(counting).search(mac.identity(apple));
    EXPECT_EQ(found(findings), (std::map<std::string, std::string>{{apple.path().string(), theApp}}));
    EXPECT_EQ(counting->total(CountingFileSystem::Operation::children), 0) << "no place is visited";
}

TEST_F(SearchOrder, FindsOnlyTheDataOfAWebApp)
{
    const std::string id = "com.apple.Safari.WebApp.0B1C2D3E-0000-4000-8000-0123456789AB";
    AppIdentity webApp;
    webApp.path = mac.folder(mac.roots().home.appending("Applications/Site.app"));
    webApp.bundleID = id;
    webApp.name = "Site";
    webApp.webApp = WebApp{"Safari", "example.com"};
    // Three items carry the same identifier, but just the one in the home Library is expected.
    // Those in the local Library and the temporary folder must stay out of the result.
    const ItemPath prefs = mac.file(mac.userLibrary("Preferences/" + id + ".plist"));
    mac.file(mac.localLibrary("Preferences/" + id + ".plist"));
    mac.file(mac.roots().temporary.front().appending(id));

    EXPECT_EQ(
        found(mac.matcher().search(webApp)),
        (std::map<std::string, std::string>{
            {webApp.path.string(), theApp},
            {prefs.string(), Expected{Kind::preferences, Tier::certain, Rule::r1, Reason::exactID(id)}.description()},
        }));
}

TEST_F(SearchOrder, KeepsWhatItFoundBeforeItWasCutOff)
{
    // Late from the first question after the two Libraries: the temporary folders come next.
    auto counting = std::make_shared<CountingFileSystem>(mac.fs());
    // Once set, the flag stays set, so each later question from the search gets the same answer.
    bool tripped = false;
    const ItemPath temporary = mac.roots().temporary.front();
    counting->onCall([&](CountingFileSystem::Operation, const ItemPath& path) {
        if (path.isSameOrInside(temporary))
            tripped = true;
    });
    const auto findings = mac.matcher(counting).search(mac.identity(tool), {}, [&] { return tripped; });

    std::vector<std::string> expected;
    // Keeps the items in the two Libraries. This drops the bundle, the helper inside it, the
    // command link, the temporary file and the receipt; the bundle is added again below because it
    // is found first.
    for (const auto& path : everything())
        if (ItemPath(path).isSameOrInside(mac.roots().homeLibrary()) ||
            ItemPath(path).isSameOrInside(mac.roots().localLibrary))
            expected.push_back(path);
    // These two lie in a Library but are reached through the receipt and the known app's list,
    // which come after the cut. Both have to stay in everything(): erasing at the end iterator,
    // when find() has no hit, is undefined.
    expected.erase(std::find(expected.begin(), expected.end(), local("Application Support/Example/tool.dat")));
    expected.erase(std::find(expected.begin(), expected.end(), user("Caches/Tool Known")));
    expected.push_back(tool.path().string());
    auto actual = paths(findings);
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);

    // Late from the start, a search asks the disk nothing and finds nothing, not even the bundle.
    counting->reset();
    counting->onCall(nullptr);
    EXPECT_TRUE(mac.matcher(counting).search(mac.identity(tool), {}, [] { return true; }).matches.empty());
    // The counts were reset after the first search, so these totals belong to the second alone.
    for (const auto operation : {CountingFileSystem::Operation::node, CountingFileSystem::Operation::children,
                                 CountingFileSystem::Operation::canList, CountingFileSystem::Operation::read})
        EXPECT_EQ(counting->total(operation), 0);
}
