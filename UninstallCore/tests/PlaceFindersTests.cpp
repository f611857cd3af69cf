/*
 * Runs the finders, which each look in particular places on a Mac, against a Mac made of fixture
 * folders, files and apps. A test lays out the disk, gets a Matcher::Builder for the app being
 * removed, passes it through one or more finders and compares what the builder holds for a path
 * with an expected kind, tier, rule and reason, or with noMatch. Finders add to the builder they
 * are given, so later ones work on top of earlier matches and their order matters. When a test
 * changes the fixture after a search, it starts a new builder instead of reusing the old one. Some
 * tests also count file reads or mark folders unlistable, to check limits and error reporting as
 * well as matches.
 */
#include "UninstallCore/finder/BinaryLinks.h"
#include "UninstallCore/finder/CrashReporterFiles.h"
#include "UninstallCore/finder/CrashReports.h"
#include "UninstallCore/finder/GroupContainers.h"
#include "UninstallCore/finder/InsideBundle.h"
#include "UninstallCore/finder/KernelExtensions.h"
#include "UninstallCore/finder/LaunchJobs.h"
#include "UninstallCore/finder/LibrarySearch.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/finder/NativeHosts.h"
#include "UninstallCore/finder/PlugInBundles.h"
#include "UninstallCore/finder/PrivilegedTools.h"
#include "UninstallCore/finder/PromoteNamedLike.h"
#include "UninstallCore/finder/SafariWebApp.h"
#include "UninstallCore/finder/TeamFolders.h"
#include "UninstallCore/finder/UUIDContainers.h"

#include "testsupport/mac/CountingFileSystem.h"
#include "testsupport/mac/MatchFacts.h"
#include "testsupport/mac/ToolSearchTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace uninstall;
using testsupport::CountingFileSystem;
using testsupport::FixtureMac;
using testsupport::matchAt;
using testsupport::noMatch;
using Expected = testsupport::MatchFacts;

namespace {

// Holds the two Library roots that the finders take as their place to search. Both are read from
// the inherited mac, which is constructed before these members. A test that declares its own mac
// hides the inherited one and has to ask that one for its roots instead of using home and local.
class PlaceFinders : public testsupport::ToolSearchTest {
protected:
    const ItemPath home = mac.roots().homeLibrary();
    const ItemPath local = mac.roots().localLibrary;
};

// Makes a distinct, repeatable UUID-shaped name for each non-negative number: hexadecimal in the
// first group, decimal in the last, so uuid(10) is 0000000A-0000-4000-8000-000000000010. The fixed
// width makes text order follow number order, which the read-limit test relies on. The 36
// characters and the terminator fit the buffer of 40.
std::string uuid(int number)
{
    char text[40];
    std::snprintf(text, sizeof text, "%08X-0000-4000-8000-%012d", number, number);
    return text;
}

} // namespace

TEST_F(PlaceFinders, FindsFoldersNamedAfterTheSigningTeam)
{
    const ItemPath group = mac.folder(mac.userLibrary("Group Containers/TEAM1.com.example.data"));
    const ItemPath scripts = mac.folder(mac.userLibrary("Application Scripts/TEAM1.tool-scripts"));
    const ItemPath declared = mac.folder(mac.userLibrary("Group Containers/TEAM1.com.example.declared"));
    const ItemPath lower = mac.folder(mac.userLibrary("Group Containers/team1.com.example.lower"));
    const ItemPath stranger = mac.folder(mac.userLibrary("Group Containers/TEAM2.com.example.data"));
    mac.app("Declares", "com.example.declares")
        .signature(R"({"team":"TEAM3","groups":["TEAM1.com.example.declared"]})");

    // Fixes the rule at r4, since the team search is expected to give that rule for group
    // containers and script folders alike.
    const auto facts = [](Kind kind, Tier tier, Reason reason) {
        return Expected{kind, tier, Rule::r4, std::move(reason)}.description();
    };
    // Builds a fresh builder on each call, so signatures and apps changed between calls take
    // effect. The set names further apps that are being removed together with the tool.
    const auto teamSearch = [&](const std::set<std::string>& alsoRemoving = {}) {
        auto builder = search(alsoRemoving);
        finders::teamFolders(builder, home);
        return builder;
    };

    // A signature without a usable team must claim nothing, even when it is present and well
    // formed.
    for (const char* signature : {"", R"({"apple":false})", R"({"team":""})"}) {
        if (*signature)
            tool.signature(signature);
        EXPECT_EQ(matchAt(teamSearch(), group), noMatch) << "signature " << signature;
    }

    tool.signature(R"({"team":"TEAM1"})");
    auto alone = teamSearch();
    EXPECT_EQ(matchAt(alone, group),
              facts(Kind::groupContainer, Tier::certain, Reason::group("TEAM1.com.example.data")));
    EXPECT_EQ(matchAt(alone, scripts), facts(Kind::scripts, Tier::certain, Reason::group("TEAM1.tool-scripts")));
    // All three are left alone for different reasons: declared has the right prefix but another
    // app's signature lists that group, lower differs from the team in case, and stranger belongs
    // to another team.
    for (const ItemPath& path : {declared, lower, stranger})
        EXPECT_EQ(matchAt(alone, path), noMatch) << path.string();

    // Two more apps signed by the same team now share the folder, so it drops from certain to
    // kept. The reason lists the names users see, which is why Buddy appears as Pal.
    mac.app("Mate", "com.example.mate").signature(R"({"team":"TEAM1"})");
    mac.app("Buddy", "com.example.buddy").signature(R"({"team":"TEAM1"})").info("CFBundleDisplayName", "Pal");
    EXPECT_EQ(matchAt(teamSearch(), group),
              facts(Kind::groupContainer, Tier::kept, Reason::sharedGroup({"Mate", "Pal"})));
    // With both sharers also being removed, nobody is left who needs the folder and it is certain
    // again. The identifiers of the other apps are compared without regard to case, as
    // COM.EXAMPLE.MATE shows.
    EXPECT_EQ(matchAt(teamSearch({"COM.EXAMPLE.MATE", "com.example.buddy"}), group),
              facts(Kind::groupContainer, Tier::certain, Reason::group("TEAM1.com.example.data")));
}

TEST_F(PlaceFinders, TakesTheScriptsOfTheAppsGroupContainers)
{
    tool.signature(R"({"team":"TEAM1","groups":["group.com.example.tool"]})");
    mac.folder(mac.userLibrary("Group Containers/group.com.example.tool"));
    // Differs from the declared group in case and lacks the TEAM1 prefix, so a match must come
    // from the group itself and not from the team name. The expected reason uses the declared
    // spelling.
    const ItemPath scripts = mac.folder(mac.userLibrary("Application Scripts/GROUP.com.example.TOOL"));
    const ItemPath other = mac.folder(mac.userLibrary("Application Scripts/group.com.example.other"));

    auto builder = search();
    // groupContainers goes first so that the app's group containers are already in the builder
    // when teamFolders looks at the script folders.
    finders::groupContainers(builder, home);
    finders::teamFolders(builder, home);
    EXPECT_EQ(
        matchAt(builder, scripts),
        (Expected{Kind::scripts, Tier::certain, Rule::r4, Reason::group("group.com.example.tool")}.description()));
    EXPECT_EQ(matchAt(builder, other), noMatch);
}

TEST_F(PlaceFinders, ReadsAtMostFourHundredContainerMetadataFiles)
{
    const ItemPath containers = mac.userLibrary("Containers");
    const auto metadata = [&](const ItemPath& container) {
        return container.appending(".com.apple.containermanagerd.metadata.plist");
    };
    // Creates the container folder with a metadata file that names its owner, then returns the
    // folder so that callers can keep the path for later checks.
    const auto container = [&](const ItemPath& folder, const std::string& id) {
        mac.folder(folder);
        mac.plist(metadata(folder), {{"MCMMetadataIdentifier", id}});
        return folder;
    };
    // 401 containers named by a UUID, listed in the order of their numbers.
    const ItemPath own = container(containers.appending(uuid(0)), "COM.EXAMPLE.TOOL");
    const ItemPath helper = container(containers.appending(uuid(1)), "com.example.loginhelper");
    for (int i = 2; i <= 400; ++i)
        container(containers.appending(uuid(i)), "com.example.other");
    // Its metadata names the app exactly, yet this finder must skip it because the folder name is
    // not a UUID.
    const ItemPath named = container(containers.appending("com.example.tool"), "com.example.tool");
    // A plain file with a UUID name, so there is no metadata inside it to open. The number 500
    // keeps it clear of the containers made above.
    const ItemPath file = mac.file(containers.appending(uuid(500)));
    // Holds the app's exact identifier, so it would match if it were reached. The reused uuid(2)
    // does not clash, as this is a different parent folder.
    const ItemPath daemon = container(mac.userLibrary("Daemon Containers").appending(uuid(2)), "com.example.tool");

    // Wraps the fixture's file system and counts operations by path, which lets the checks below
    // tell a container that was read and rejected from one that was not read.
    auto counting = std::make_shared<CountingFileSystem>(mac.fs());
    auto builder = search({}, counting);
    finders::uuidContainers(builder, home);
    EXPECT_EQ(matchAt(builder, own),
              (Expected{Kind::container, Tier::certain, Rule::r1, Reason::exactID("COM.EXAMPLE.TOOL")}.description()));
    EXPECT_EQ(
        matchAt(builder, helper),
        (Expected{Kind::container, Tier::certain, Rule::r1, Reason::exactID("com.example.loginhelper")}.description()));
    EXPECT_EQ(matchAt(builder, named), noMatch) << "containers named by an identifier are the Library table's";
    EXPECT_EQ(counting->count(CountingFileSystem::Operation::read, metadata(named)), 0);
    EXPECT_EQ(counting->count(CountingFileSystem::Operation::read, metadata(file)), 0);
    EXPECT_EQ(counting->count(CountingFileSystem::Operation::read, metadata(containers.appending(uuid(399)))), 1);
    EXPECT_EQ(counting->count(CountingFileSystem::Operation::read, metadata(containers.appending(uuid(400)))), 0)
        << "the 401st is never read";
    // Numbers 0 to 399 account for all 400 reads. That leaves none for the daemon container, for
    // the container named by an identifier, or for setting up the search.
    EXPECT_EQ(counting->total(CountingFileSystem::Operation::read), 400);
    EXPECT_EQ(matchAt(builder, daemon), noMatch) << "the finder stopped before the daemon containers";

    // Containers matched before do not count against the limit.
    auto again = search();
    // Two is the smallest number that shows the effect: 401 containers less 2 already matched take
    // 399 reads, leaving one for the daemon container. With a single earlier match the limit would
    // be used up before reaching it.
    for (int i : {5, 6})
        again.add(containers.appending(uuid(i)), Kind::container, Tier::kept, Rule::r1, Reason::exactID("x.y.z"));
    finders::uuidContainers(again, home);
    EXPECT_EQ(matchAt(again, daemon),
              (Expected{Kind::container, Tier::certain, Rule::r1, Reason::exactID("com.example.tool")}.description()));

    // The switch is set on the matcher before the builder is made from it. With reading turned
    // off, even the container that matched above yields nothing.
    auto matcher = mac.matcher();
    matcher.setReadsContainers(false);
    auto off = FixtureMac::builder(matcher, mac.identity(tool));
    finders::uuidContainers(off, home);
    EXPECT_TRUE(off.matches().empty());
}

TEST_F(PlaceFinders, FindsCrashReporterFilesNamedAfterTheExecutable)
{
    tool.executable("Tool");
    const ItemPath folder = mac.userLibrary("Application Support/CrashReporter");
    // Each failing name breaks one part of the expected form, which is executable name,
    // underscore, full UUID and .plist. The name may differ in case but the extension may not, and
    // cutting the UUID from 36 to 35 characters is enough to reject it.
    const std::pair<std::string, bool> cases[] = {
        {"TOOL_" + uuid(1) + ".plist", true},
        {"Tool_" + uuid(2).substr(0, 35) + ".plist", false},
        {"Tool-" + uuid(3) + ".plist", false},
        {"Tool_extra_" + uuid(4) + ".plist", false},
        {"Tool_" + uuid(5) + ".PLIST", false},
        {"Toolbox_" + uuid(6) + ".plist", false},
        {"Tool_" + uuid(7), false},
    };
    for (const auto& [name, found] : cases)
        mac.file(folder.appending(name));
    // Has a fully fitting name, so it goes unmatched purely because it is a folder and not a file.
    const ItemPath asFolder = mac.folder(folder.appending("Tool_" + uuid(8) + ".plist"));

    const auto report = Expected{Kind::crashReport, Tier::certain, Rule::r1, Reason::crashReport()}.description();
    auto builder = search();
    finders::crashReporterFiles(builder, home);
    for (const auto& [name, found] : cases)
        EXPECT_EQ(matchAt(builder, folder.appending(name)), found ? report : noMatch) << name;
    EXPECT_EQ(matchAt(builder, asFolder), noMatch);

    // The executable names Tool and tool count as the same. A report could then belong to either
    // app, so the finder gives up all of them, including the one matched above.
    mac.app("Other Tool", "com.example.othertool").executable("tool");
    auto shared = search();
    finders::crashReporterFiles(shared, home);
    EXPECT_TRUE(shared.matches().empty()) << "another app runs an executable of the same name";
}

TEST_F(PlaceFinders, FindsNativeMessagingHostsThatRunTheAppsPrograms)
{
    tool.executable("Tool");
    // Lies outside the bundle but belongs to the app by its identifier. A host program kept here
    // should count as the app's own.
    const ItemPath support = mac.folder(mac.userLibrary("Application Support/com.example.tool"));
    // Writes a browser's host manifest whose path points at the given program. The program text is
    // spliced into the JSON unescaped, so it must not contain quotes or backslashes.
    const auto host = [&](const ItemPath& library, const std::string& browser, const std::string& name,
                          const std::string& program) {
        return mac.file(library.appending("Application Support/" + browser + "/NativeMessagingHosts/" + name),
                        R"({"name":"host","path":")" + program + R"("})");
    };
    const std::string bundle = tool.path().string();
    const ItemPath inside = host(home, "Google/Chrome", "inside.json", bundle + "/Contents/MacOS/Tool");
    // Stepping from Resources back up to MacOS still ends inside the bundle, so the path has to be
    // resolved before it is judged.
    const ItemPath dots = host(home, "Mozilla", "dots.json", bundle + "/Contents/Resources/../MacOS/Tool");
    const ItemPath inSupport = host(home, "BraveSoftware/Brave-Browser", "support.json", support.string() + "/host");
    const ItemPath relative = host(home, "Vivaldi", "relative.json", "Applications/Tool.app/Contents/MacOS/Tool");
    // Begins with the bundle's path as text but leads out of it through the parent folder. A plain
    // prefix comparison would wrongly accept it.
    const ItemPath escaping = host(home, "Chromium", "escaping.json", bundle + "/../Other.app/host");
    const ItemPath notJSON = host(home, "Microsoft Edge", "inside.txt", bundle + "/Contents/MacOS/Tool");
    // Points at the bundle itself. A host must run something inside the app, so this is not
    // enough.
    const ItemPath toBundle = host(home, "Microsoft Edge", "bundle.json", bundle);
    // Sits directly under the Library instead of under Application Support. That place is searched
    // in the local Library but not in the user's, which is why extraUser, with the same content,
    // is expected to stay unmatched.
    const ItemPath extraLocal = mac.file(mac.localLibrary("Google/Chrome/NativeMessagingHosts/local.json"),
                                         R"({"path":")" + bundle + R"(/Contents/MacOS/Tool"})");
    const ItemPath extraUser = mac.file(mac.userLibrary("Google/Chrome/NativeMessagingHosts/user.json"),
                                        R"({"path":")" + bundle + R"(/Contents/MacOS/Tool"})");

    auto builder = search();
    // Has to come before nativeHosts: it puts the app's support folder among the matches, and the
    // host in support.json is recognised by its program lying in there.
    finders::libraryTableStep(builder, home, true);
    finders::nativeHosts(builder, home);
    finders::nativeHosts(builder, local);
    const auto found = Expected{Kind::browserHost, Tier::certain, Rule::r14, Reason::programInside()}.description();
    for (const ItemPath& path : {inside, dots, inSupport, extraLocal})
        EXPECT_EQ(matchAt(builder, path), found) << path.string();
    for (const ItemPath& path : {relative, escaping, notJSON, toBundle, extraUser})
        EXPECT_EQ(matchAt(builder, path), noMatch) << path.string();
}

TEST_F(PlaceFinders, FindsPlugInBundlesByTheirIdentifier)
{
    const auto plugIn = [&](const std::string& place, const std::string& id) {
        return mac.bundle(mac.localLibrary(place), id).path();
    };
    // Extends the app's identifier by a further part, prefs, which is expected to give the
    // longerID reason.
    const ItemPath pane = plugIn("PreferencePanes/Tool.prefPane", "com.example.tool.prefs");
    // Does not extend com.example.tool. It matches because the app's bundle declares this
    // identifier inside, in whatever case, and the reason keeps the plug-in's own spelling.
    const ItemPath component = plugIn("Audio/Plug-Ins/Components/Tool.component", "com.example.LoginHelper");
    const ItemPath other = plugIn("QuickLook/Other.qlgenerator", "com.example.other");
    const ItemPath mail = plugIn("Mail/Bundles/Tool.mailbundle", "com.example.tool.mail");
    const ItemPath matched = plugIn("Spotlight/Tool.mdimporter", "com.example.tool.importer");

    auto counting = std::make_shared<CountingFileSystem>(mac.fs());
    auto builder = search({}, counting);
    // Put in before the finder runs, so the check at the end can show that a path already matched
    // costs no read of its Info.plist.
    builder.add(matched, Kind::addOn, Tier::kept, Rule::r2, Reason::longerID("com.example.tool.importer"));
    finders::plugInBundles(builder, local);
    EXPECT_EQ(
        matchAt(builder, pane),
        (Expected{Kind::addOn, Tier::certain, Rule::r2, Reason::longerID("com.example.tool.prefs")}.description()));
    EXPECT_EQ(matchAt(builder, component),
              (Expected{Kind::addOn, Tier::certain, Rule::r2, Reason::declaredInside("com.example.LoginHelper")}
                   .description()));
    EXPECT_EQ(matchAt(builder, other), noMatch);
    EXPECT_EQ(matchAt(builder, mail), noMatch) << "mail bundles are not among the searched plug-in folders";
    EXPECT_EQ(counting->count(CountingFileSystem::Operation::read, matched.appending("Contents/Info.plist")), 0)
        << "a plug-in already matched is not read again";
}

TEST_F(PlaceFinders, PromotesNamedLikeFoldersWithBrowserEngineStorage)
{
    // "Player" alone is too common a name to make a cache folder certain.
    FixtureMac mac;
    const auto player = mac.app("Player", "com.example.player");
    // Marks the app as built on a browser engine. Without it the storage folders below would not
    // count as evidence, as the next test shows.
    mac.folder(player.path().appending("Contents/Frameworks/Electron Framework.framework"));
    const ItemPath support = mac.folder(mac.userLibrary("Application Support/Player"));
    mac.folder(support.appending("Local Storage"));
    mac.folder(support.appending("GPUCache"));
    mac.folder(support.appending("Cache"));
    // Neither this folder nor the log folder holds any evidence of its own, and both differ from
    // the app's name in case.
    const ItemPath cache = mac.folder(mac.userLibrary("Caches/player"));
    const ItemPath logs = mac.folder(mac.localLibrary("Logs/PLAYER"));

    auto builder = FixtureMac::builder(mac.matcher(), mac.identity(player));
    // The table steps propose folders by name and promoteNamedLike then raises what they proposed,
    // so it has to run after both Libraries were searched. The last argument is true for the
    // user's Library and false for the local one.
    finders::libraryTableStep(builder, mac.roots().homeLibrary(), true);
    finders::libraryTableStep(builder, mac.roots().localLibrary, false);
    const auto named = [](Kind kind, Tier tier, const char* name) {
        return Expected{kind, tier, Rule::r3, Reason::namedLike(name)}.description();
    };
    EXPECT_EQ(matchAt(builder, support), named(Kind::support, Tier::likely, "Player"));
    EXPECT_EQ(matchAt(builder, cache), named(Kind::caches, Tier::likely, "Player"));
    finders::promoteNamedLike(builder);
    // The browser storage makes the support folder certain, and the cache and log folders follow,
    // even the logs in the other Library. Kind, rule and reason stay as they were; only the tier
    // changes.
    EXPECT_EQ(matchAt(builder, support), named(Kind::support, Tier::certain, "Player"));
    EXPECT_EQ(matchAt(builder, cache), named(Kind::caches, Tier::certain, "Player"));
    EXPECT_EQ(matchAt(builder, logs), named(Kind::logs, Tier::certain, "Player"));
}

TEST_F(PlaceFinders, PromotesNamedLikeFoldersThatNameTheAppInside)
{
    // Without a browser engine, storage names prove nothing.
    const ItemPath storage = mac.folder(mac.userLibrary("Application Support/Tool"));
    mac.folder(storage.appending("Local Storage"));
    mac.folder(storage.appending("GPUCache"));
    // The same folder name as storage but in the local Library, with a file inside that carries
    // the app's identifier. That file is the evidence the other folder lacks.
    const ItemPath mentions = mac.folder(mac.localLibrary("Application Support/Tool"));
    mac.file(mentions.appending("com.example.tool.plist"));

    auto builder = search();
    finders::libraryTableStep(builder, home, true);
    finders::libraryTableStep(builder, local, false);
    finders::promoteNamedLike(builder);
    // Stays likely although its namesake is promoted: proof found in one support folder does not
    // carry over to another.
    EXPECT_EQ(matchAt(builder, storage),
              (Expected{Kind::support, Tier::likely, Rule::r3, Reason::namedLike("Tool")}.description()));
    EXPECT_EQ(matchAt(builder, mentions),
              (Expected{Kind::support, Tier::certain, Rule::r3, Reason::namedLike("Tool")}.description()));
}

TEST_F(PlaceFinders, PromotesCacheAndLogFoldersWithDistinctNames)
{
    // clang-format off
    const struct {
        const char* app;
        const char* folder;
        Tier tier;
    } cases[] = {
        {"Mail", "Caches/mail", Tier::likely},
        {"Helper", "Logs/HELPER", Tier::likely},
        {"Zed", "Caches/zed", Tier::likely},
        {"Toolbox", "Caches/toolbox", Tier::certain},
        {"Skein", "Logs/Skein", Tier::certain},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case gets a Mac of its own, hiding the inherited one. The cases share the
        // identifier com.example.app, so in a common fixture the apps would get in each other's
        // way.
        FixtureMac mac;
        const auto app = mac.app(c.app, "com.example.app");
        const ItemPath folder = mac.folder(mac.userLibrary(c.folder));
        auto builder = FixtureMac::builder(mac.matcher(), mac.identity(app));
        finders::libraryTableStep(builder, mac.roots().homeLibrary(), true);
        finders::promoteNamedLike(builder);
        // Takes the expected kind from the start of the path: Caches/mail gives caches,
        // Logs/HELPER gives logs. A case in any other Library folder would need a further branch
        // here.
        const Kind kind = std::string_view(c.folder).starts_with("Caches") ? Kind::caches : Kind::logs;
        EXPECT_EQ(matchAt(builder, folder), (Expected{kind, c.tier, Rule::r3, Reason::namedLike(c.app)}.description()))
            << c.folder;
    }
}

TEST_F(PlaceFinders, NeverPromotesAMakerFolder)
{
    // The maker's folder carries the app's name but also holds what the maker's other app uses.
    FixtureMac mac;
    const auto acme = mac.app("Acme", "com.acme.app");
    mac.app("Acme Pro", "com.acme.pro");
    const ItemPath maker = mac.folder(mac.userLibrary("Application Support/Acme"));
    // Named by the app's identifier, which would normally promote the folder around it. Here it
    // makes the test stricter, since the maker's folder must stay kept all the same.
    const ItemPath own = mac.folder(maker.appending("com.acme.app"));
    const ItemPath shared = mac.file(maker.appending("Licenses/shared.lic"));

    auto builder = FixtureMac::builder(mac.matcher(), mac.identity(acme));
    finders::libraryTableStep(builder, mac.roots().homeLibrary(), true);
    finders::libraryTableStep(builder, mac.roots().localLibrary, false);
    finders::promoteNamedLike(builder);
    const auto kept = Expected{Kind::makerFolder, Tier::kept, Rule::r5, Reason::makerFolder()}.description();
    EXPECT_EQ(matchAt(builder, maker), kept);
    // The app's own part of the maker's folder can still go as a whole, with a reason that names
    // the folder it was found in.
    EXPECT_EQ(matchAt(builder, own),
              (Expected{Kind::support, Tier::certain, Rule::r5, Reason::makerChild("Acme")}.description()));
    // The shared licence gets no match of its own. It is covered by its parent being kept.
    EXPECT_EQ(matchAt(builder, shared), noMatch);
    // No other certain proposal takes the maker's folder either.
    builder.add(maker, Kind::support, Tier::certain, Rule::r3, Reason::namedLike("Acme"));
    // A certain proposal for a path already held as a maker folder must not replace the kept
    // match, otherwise the other app's files would go with it.
    EXPECT_EQ(matchAt(builder, maker), kept);
}

TEST_F(PlaceFinders, TellsWhetherAFolderMentionsAnIdentifier)
{
    // The identifiers are given in lower case, while the entries below may use any case.
    const std::unordered_set<std::string> ids{"com.example.tool", "com.example.loginhelper"};
    // Directly in the folder, an entry counts if it is an identifier alone or one followed by a
    // dot, so com.example.toolkit.plist does not. One level down, the bare identifier is no longer
    // enough but com.example.tool.json is. Two levels down nothing counts.
    const struct {
        std::vector<std::string> entries;
        bool mentions;
    } cases[] = {
        {{"com.example.tool.plist"}, true},
        {{"COM.EXAMPLE.TOOL"}, true},
        {{"com.example.tool.savedState"}, true},
        {{"com.example.LoginHelper.db"}, true},
        {{"nested/com.example.tool.json"}, true},
        {{"nested/com.example.tool"}, false},
        {{"nested/deeper/com.example.tool.plist"}, false},
        {{"com.example.toolkit.plist", "tool.plist"}, false},
    };
    // Numbers the folders Tool 1, Tool 2 and so on, so the entries of one case cannot make a later
    // one succeed.
    int number = 0;
    for (const auto& c : cases) {
        const ItemPath folder = mac.folder(mac.userLibrary("Application Support/Tool " + std::to_string(++number)));
        for (const auto& entry : c.entries)
            mac.file(folder.appending(entry));
        EXPECT_EQ(finders::mentionsID(search(), folder, ids), c.mentions) << c.entries.front();
    }
}

TEST_F(PlaceFinders, EveryFinderRecordsTheLibraryPlacesItCannotList)
{
    tool.executable("Tool").signature(R"({"team":"TEAM1"})");
    // A separate identity that differs from the tool's only in being a Safari web app. The last
    // row of the table needs it.
    AppIdentity webApp = mac.identity(tool);
    webApp.webApp = WebApp{"Safari", "example.com"};
    const ItemPath reports = mac.folder(mac.userLibrary("Logs/DiagnosticReports"));
    using Step = std::function<void(Matcher::Builder&)>;
    // Pairs a folder that cannot be listed with the finder that should report it. The row without
    // a step stands for safariWebApp, which needs a builder made for the web app identity and not
    // the tool's.
    const std::pair<ItemPath, Step> cases[] = {
        {mac.userLibrary("Group Containers"), [&](Matcher::Builder& b) { finders::groupContainers(b, home); }},
        {reports.appending("Retired"), [&](Matcher::Builder& b) { finders::crashReports(b, home); }},
        {mac.roots().binaries.front(), [](Matcher::Builder& b) { finders::binaryLinks(b); }},
        {mac.userLibrary("LaunchAgents"),
         [&](Matcher::Builder& b) { finders::launchJobs(b, home, LibraryPlace::launchAgents, Kind::launchAgent); }},
        {mac.localLibrary("PrivilegedHelperTools"), [&](Matcher::Builder& b) { finders::privilegedTools(b, local); }},
        {mac.localLibrary("Extensions"), [&](Matcher::Builder& b) { finders::kernelExtensions(b, local); }},
        {mac.userLibrary("Application Scripts"), [&](Matcher::Builder& b) { finders::teamFolders(b, home); }},
        {mac.userLibrary("Daemon Containers"), [&](Matcher::Builder& b) { finders::uuidContainers(b, home); }},
        {mac.userLibrary("Application Support/CrashReporter"),
         [&](Matcher::Builder& b) { finders::crashReporterFiles(b, home); }},
        {mac.localLibrary("Application Support/Vivaldi/NativeMessagingHosts"),
         [&](Matcher::Builder& b) { finders::nativeHosts(b, local); }},
        {mac.localLibrary("Audio/Plug-Ins/CLAP"), [&](Matcher::Builder& b) { finders::plugInBundles(b, local); }},
        {mac.userLibrary("Containers/com.apple.Safari.WebApp/Data/Library/Containers"), nullptr},
    };
    // Every folder is created first, because a missing one would not test a failed listing, and
    // all are marked before any finder runs.
    for (const auto& [folder, step] : cases)
        mac.fs()->markUnlistable(mac.folder(folder).string());
    for (const auto& [folder, step] : cases) {
        // A new builder for each row, so a folder recorded by one finder cannot satisfy the check
        // for another.
        auto builder = step ? search() : FixtureMac::builder(mac.matcher(), webApp);
        step ? step(builder) : finders::safariWebApp(builder);
        const auto& unreadable = builder.unreadable();
        // Looks for the one folder instead of comparing the whole list, because a finder that
        // visits several places may also record others that are marked here.
        EXPECT_NE(std::find(unreadable.begin(), unreadable.end(), folder), unreadable.end()) << folder.string();
    }

    // The bundle's own folders are listed directly, not as places of the search.
    for (const char* below : {"Contents/Library/LoginItems", "Contents/PlugIns", "Contents/Library/SystemExtensions"})
        mac.fs()->markUnlistable(mac.folder(tool.path().appending(below)).string());
    auto inside = search();
    finders::insideBundle(inside);
    // Failing to list these folders must not add them to the unreadable places, in contrast to the
    // Library folders above.
    EXPECT_TRUE(inside.unreadable().empty());
}
