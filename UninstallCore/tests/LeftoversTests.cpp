/*
 * Checks the search for items left behind by apps that are no longer installed, and for old
 * installer files. LeftoverMac places files of a given age in a FixtureMac and gathers its file
 * system, roots, installed apps and fixed time into a Leftovers value. report() then runs with a
 * time limit in seconds and a function that says whether to stop; it returns the matches, Library
 * items before installers, and the places left unread. Two tests wrap the file system in a
 * CountingFileSystem to act in the middle of a search.
 */
#include "UninstallCore/leftovers/Leftovers.h"
#include "platform/system/ProcessInfo.h"
#include "testsupport/mac/CountingFileSystem.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using namespace uninstall;
using testsupport::CountingFileSystem;
using testsupport::FixtureMac;

namespace {

struct LeftoverMac {
    FixtureMac mac;

    // days is the item's age at the fixture's fixed time. A test passes an owner only when the
    // file should belong to another user.
    ItemPath file(const ItemPath& path, double days, std::optional<std::uint32_t> owner = std::nullopt)
    {
        return mac.fs()->addFile(path, platform::bytesOf("data"), owner, days);
    }
    ItemPath plist(const ItemPath& path, const platform::PlistDictionary& values, double days)
    {
        mac.fs()->addPlist(path.string(), values, days);
        return path;
    }

    // The installed apps are collected at this call, so a test has to add its apps first. The
    // identifiers in system are copied into the function, which stays valid after this returns.
    Leftovers leftovers(FileSystemRef fs = nullptr, std::set<std::string> system = {}) const
    {
        return Leftovers{.fs = fs ? std::move(fs) : mac.fs(),
                         .roots = mac.roots(),
                         .installed = mac.installed(),
                         .now = FixtureMac::defaultNow(),
                         .knownToSystem = [system](const std::string& id) { return system.contains(id); }};
    }
    Leftovers::Report report(FileSystemRef fs = nullptr) const
    {
        // Two seconds at most, and never stopped early.
        return leftovers(std::move(fs)).report(2, [] { return false; });
    }
};

std::vector<std::string> names(const std::vector<Match>& matches)
{
    std::vector<std::string> result;
    for (const auto& match : matches)
        result.push_back(match.path.name());
    return result;
}

} // namespace

TEST(Leftovers, ReportsOldItemsNamedAfterUnknownIdentifiers)
{
    LeftoverMac f;
    f.mac.app("Tool", "com.example.tool").info("CFBundleVersion", "1");
    // Eight days is old enough to be reported; com.young.app below is left out at six.
    const ItemPath old = f.file(f.mac.userLibrary("Preferences/com.gone.app.plist"), 8);
    // clang-format off
    const struct {
        // Path below the user's Library.
        const char* name;
        double days;
    } skipped[] = {
        {"Preferences/com.young.app.plist", 6},
        {"Preferences/org.example.com.apple.tool.plist", 8},
        {"Preferences/org.cups.printing.plist", 8},
        {"Preferences/.com.hidden.app.plist", 8},
        {"Preferences/com.example.tool.plist", 8},
        {"Caches/com.example.tool.helper", 8},
        {"Preferences/notanidentifier.plist", 8},
        {"Group Containers/ABCDE.com.gone.app", 8},
        {"Preferences/com.system.knows.plist", 8},
    };
    // clang-format on
    for (const auto& item : skipped)
        f.file(f.mac.userLibrary(item.name), item.days);
    // Lies in the other Library, and its whole name serves as the identifier in the reason.
    const ItemPath group = f.file(f.mac.localLibrary("Group Containers/ABCDE.group.gone"), 9);

    const auto report = f.leftovers(nullptr, {"com.system.knows"}).report(2, [] { return false; });
    // Two of eleven items remain. Apart from age, names drop out because the app is installed,
    // because they extend an installed identifier (com.example.tool.helper), because knownToSystem
    // vouches for them, because they are hidden or because they are no identifier at all.
    ASSERT_EQ(report.matches.size(), 2u) << testing::PrintToString(names(report.matches));
    const Match& match = report.matches[0];
    EXPECT_EQ(match.path, old);
    EXPECT_EQ(match.kind, Kind::preferences);
    EXPECT_EQ(match.tier, Tier::likely);
    EXPECT_EQ(match.rule, Rule::r15);
    // The identifier is the file name without its .plist ending.
    EXPECT_EQ(match.reason, Reason::leftover("com.gone.app"));
    EXPECT_EQ(match.size, f.mac.fs()->size(old));
    EXPECT_FALSE(match.needsRoot);
    EXPECT_EQ(report.matches[1].path, group);
    EXPECT_EQ(report.matches[1].reason, Reason::leftover("ABCDE.group.gone"));
    EXPECT_TRUE(report.unread.empty());
}

TEST(Leftovers, ReadsLaunchAgentsForTheirProgramAndLabel)
{
    LeftoverMac f;
    const auto app = f.mac.app("Tool", "com.example.tool");
    // Gives agent a.plist a program that exists. All the agents are nine days old, so their age
    // decides nothing.
    f.file(ItemPath("/usr/local/libexec/present"), 40);
    const ItemPath agents = f.mac.userLibrary("LaunchAgents");
    f.plist(agents.appending("a.plist"), {{"Label", "com.gone.present"}, {"Program", "/usr/local/libexec/present"}}, 9);
    // The program may also be the first of ProgramArguments. This one lies inside the bundle of an
    // installed app, so the agent is not left over.
    f.plist(agents.appending("b.plist"),
            {{"Label", "com.gone.inside"},
             {"ProgramArguments", platform::PlistArray{app.path().string() + "/Contents/MacOS/helper"}}},
            9);
    // The only one whose program is gone and that has no tie to an installed app. The reason names
    // its label, not its file name.
    f.plist(agents.appending("c.plist"),
            {{"Label", "com.gone.agent"}, {"ProgramArguments", platform::PlistArray{"/opt/gone/agent", "--run"}}}, 9);
    // Names no program, but its associated identifier belongs to the installed Tool.
    f.plist(
        agents.appending("d.plist"),
        {{"Label", "com.gone.associated"}, {"AssociatedBundleIdentifiers", platform::PlistArray{"com.example.tool"}}},
        9);
    // The content is plain data and no property list, so there is neither label nor program to
    // judge by, and nothing is reported.
    f.file(agents.appending("e.plist"), 9);

    const auto report = f.report();
    ASSERT_EQ(report.matches.size(), 1u) << testing::PrintToString(names(report.matches));
    EXPECT_EQ(report.matches[0].path, agents.appending("c.plist"));
    EXPECT_EQ(report.matches[0].kind, Kind::launchAgent);
    EXPECT_EQ(report.matches[0].reason, Reason::leftover("com.gone.agent"));
}

TEST(Leftovers, MarksItemsOfOtherUsersAndCountsFolderSizes)
{
    LeftoverMac f;
    const ItemPath cache = f.mac.userLibrary("Caches/com.gone.app");
    f.mac.fs()->addFolder(cache.string(), std::nullopt, 20);
    // Gives the folder a content to measure, so the size checked below cannot come from an empty
    // folder.
    f.mac.fs()->addSized(cache.appending("blob").string(), 10'000, 20);
    // One above the current user's number, hence some other user's file; this is what makes the
    // match need root.
    f.file(f.mac.localLibrary("Logs/com.gone.daemon.log"), 20, platform::process::userID() + 1);
    f.mac.fs()->addLink(f.mac.userLibrary("Caches/com.gone.link").string(), "/elsewhere", 20);

    const auto report = f.report();
    ASSERT_EQ(report.matches.size(), 3u) << testing::PrintToString(names(report.matches));
    EXPECT_EQ(report.matches[0].path, cache);
    EXPECT_EQ(report.matches[0].size, f.mac.fs()->size(cache));
    EXPECT_GT(report.matches[0].size, 0);
    EXPECT_EQ(report.matches[1].path.name(), "com.gone.link");
    // The link counts as an item of its own and is not followed to its target, which the fixture
    // does not have.
    EXPECT_EQ(report.matches[1].size, 1);
    EXPECT_EQ(report.matches[2].kind, Kind::logs);
    // The .log ending is dropped like .plist is for preferences.
    EXPECT_EQ(report.matches[2].reason, Reason::leftover("com.gone.daemon"));
    EXPECT_TRUE(report.matches[2].needsRoot);
}

TEST(Leftovers, ReportsNothingOnceStopped)
{
    LeftoverMac f;
    f.file(f.mac.userLibrary("Preferences/com.gone.one.plist"), 9);
    f.file(f.mac.localLibrary("Preferences/com.gone.two.plist"), 9);
    auto counting = std::make_shared<CountingFileSystem>(f.mac.fs());
    // Atomic because the file system may be called on another thread than the one that asks
    // whether to stop.
    std::atomic<bool> secondLibrary = false;
    counting->onCall([&](CountingFileSystem::Operation, const ItemPath& path) {
        // The stop thus comes only when the search reaches the second library, with com.gone.one
        // in the first one already passed. An empty report then means that earlier finds are
        // thrown away too.
        if (path.isSameOrInside(f.mac.roots().localLibrary))
            secondLibrary = true;
    });
    const auto leftovers = f.leftovers(counting);
    const auto report = leftovers.report(2, [&] { return secondLibrary.load(); });
    EXPECT_TRUE(report.matches.empty());
    EXPECT_TRUE(leftovers.matches([] { return true; }).empty());
    // The same value does find both items when not stopped, so the empty results above are due to
    // the stop alone.
    EXPECT_EQ(leftovers.matches([] { return false; }).size(), 2u);
}

TEST(Leftovers, LeavesNetworkLibrariesAndSlowFoldersUnread)
{
    LeftoverMac f;
    f.file(f.mac.userLibrary("Preferences/com.gone.one.plist"), 9);
    f.file(f.mac.localLibrary("Caches/com.gone.two"), 9);
    // The whole home Library is now on a network volume, so it is listed as unread and
    // com.gone.one is not reported.
    f.mac.fs()->markNetwork(f.mac.roots().homeLibrary());
    const ItemPath slow = f.mac.localLibrary("Preferences");
    f.mac.fs()->addFolder(slow.string());
    auto counting = std::make_shared<CountingFileSystem>(f.mac.fs());
    // slow is captured by value because the sleeping call can go on after the test body has ended.
    counting->onCall([slow](CountingFileSystem::Operation operation, const ItemPath& path) {
        if (operation == CountingFileSystem::Operation::children && path == slow)
            std::this_thread::sleep_for(std::chrono::seconds(5));
    });

    const auto started = std::chrono::steady_clock::now();
    Leftovers::Report report;
    {
        // The report's value and its file system go while the slow listing still runs.
        auto leftovers = f.leftovers(std::move(counting));
        EXPECT_FALSE(leftovers.isLocal());
        report = leftovers.report(2, [] { return false; });
    }
    const auto took = std::chrono::steady_clock::now() - started;
    // The lower bound shows that the search did wait for its two seconds, less some slack; the
    // upper one shows that it did not sit out the five-second sleep.
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    EXPECT_LT(took, std::chrono::milliseconds(4500));
    EXPECT_EQ(report.unread, (std::vector<ItemPath>{f.mac.roots().homeLibrary(), slow}));
    // Caches in the same library is still searched: a slow folder costs only itself.
    EXPECT_EQ(names(report.matches), std::vector<std::string>{"com.gone.two"});
}

TEST(Leftovers, FindsOldInstallersInDownloadsAndOnTheDesktop)
{
    LeftoverMac f;
    f.mac.app("Fooview", "com.fooview.app");
    const ItemPath home = f.mac.roots().home;
    f.file(home.appending("Downloads/Fooview Setup 3.0.dmg"), 10);
    f.file(home.appending("Downloads/fooview_2.1.zip"), 10);
    // The name runs on past that of the installed app, so it is reported as an unknown installer.
    // Other.zip is just as unknown but left out: a zip counts only when named after an installed
    // app.
    f.file(home.appending("Downloads/Fooviewer.dmg"), 10);
    f.file(home.appending("Downloads/Other.zip"), 10);
    // Carries the app's name but is only a day old, hence not in the result.
    f.file(home.appending("Downloads/Fooview.pkg"), 1);
    f.file(home.appending("Downloads/notes.txt"), 10);
    f.file(home.appending("Desktop/Unknown.PKG"), 10);

    const auto found = f.leftovers().installers();
    // Downloads come before the Desktop, and within a folder names sort by bytes, so the
    // lower-case fooview_2.1.zip follows both capitalised names.
    ASSERT_EQ(names(found),
              (std::vector<std::string>{"Fooview Setup 3.0.dmg", "Fooviewer.dmg", "fooview_2.1.zip", "Unknown.PKG"}));
    EXPECT_EQ(found[0].reason, Reason::installerOfInstalled("Fooview"));
    EXPECT_EQ(found[0].kind, Kind::installer);
    EXPECT_EQ(found[0].rule, Rule::r17);
    EXPECT_EQ(found[0].tier, Tier::likely);
    EXPECT_EQ(found[1].reason, Reason::installerUnknown());
    EXPECT_EQ(found[2].reason, Reason::installerOfInstalled("Fooview"));
    EXPECT_EQ(found[3].reason, Reason::installerUnknown());
    EXPECT_EQ(names(f.report().matches), names(found)) << "installers come after the Library items";
}

TEST(Leftovers, TellsInstallerNames)
{
    const std::vector<std::string> fooview{"Fooview"};
    // What follows the app's name has to be made of version numbers and words such as Setup,
    // Installer, MacOS or universal. The "er" of Fooviewer and the word beta are neither, with or
    // without a number after it.
    const std::pair<const char*, bool> cases[] = {
        {"Fooview.dmg", true},         {"Fooview-Installer.pkg", true},
        {"fooview_2.1.zip", true},     {"Fooview Setup 3.0.dmg", true},
        {"FooviewMacOS.dmg", true},    {"Fooview-Beta.dmg", false},
        {"Fooviewer.dmg", false},      {"Foo.dmg", false},
        {"Fooview Latest.dmg", true},  {"Fooview universal 2.dmg", true},
        {"Fooview beta 2.dmg", false},
    };
    for (const auto& [file, expected] : cases)
        EXPECT_EQ(Leftovers::looksLikeInstaller(file, fooview), expected) << file;
    EXPECT_FALSE(Leftovers::looksLikeInstaller("Ab.dmg", {"Ab"})) << "two characters never make an installer";
    // The length is counted on letters and digits alone: "A-b" has three characters but comes down
    // to "ab", which is too short.
    EXPECT_FALSE(Leftovers::looksLikeInstaller("Ab1.dmg", {"A-b"}));
    // Signs, spaces and dots go, while letters beyond ASCII are kept and lower-cased.
    EXPECT_EQ(Leftovers::alnumLowercased("Foo-View 2.0 Ä"), "fooview20ä");
    EXPECT_TRUE(Leftovers::hasInstallerExtension("a.MPKG"));
    // Only the last extension counts, here gz. The name on the next line is all dot and extension,
    // so it has no extension in this sense.
    EXPECT_FALSE(Leftovers::hasInstallerExtension("a.tar.gz"));
    EXPECT_FALSE(Leftovers::hasInstallerExtension(".dmg"));
}
