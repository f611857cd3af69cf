/*
 * Checks the finders for launch jobs, privileged tools, kernel extensions and the contents of the
 * app's own bundle. Each finder test lays out a small file tree, runs finders on a builder from
 * search(), and compares what the builder holds at a path with the expected match. A builder keeps
 * its matches from one finder to the next, and some finders rely on earlier ones, so the order of
 * calls is part of what is tested.
 */
#include "UninstallCore/finder/InsideBundle.h"
#include "UninstallCore/finder/KernelExtensions.h"
#include "UninstallCore/finder/LaunchJobs.h"
#include "UninstallCore/finder/LibrarySearch.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/finder/PrivilegedTools.h"

#include "testsupport/mac/MatchFacts.h"
#include "testsupport/mac/ToolSearchTest.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::PlistArray;
using platform::PlistDictionary;
using testsupport::matchAt;
using testsupport::MatchFacts;
using testsupport::noMatch;

namespace {

// Gives the app a real program file, so that jobs can point into its bundle. The path is built
// from the base class's tool, which exists before this class's members are initialised.
class BackgroundFinders : public testsupport::ToolSearchTest {
protected:
    BackgroundFinders() { tool.executable("Tool"); }

    std::string executable = tool.path().appending("Contents/MacOS/Tool").string();
};

} // namespace

TEST_F(BackgroundFinders, TellsAJobsProgram)
{
    // Program wins if it is a string; a number there falls through to ProgramArguments. That must
    // be an array whose first element is a string: with 1 before /b the answer is nothing, since
    // later elements are arguments, not the program.
    const std::pair<PlistDictionary, std::optional<std::string>> cases[] = {
        {{{"Program", "/a"}, {"ProgramArguments", PlistArray{"/b"}}}, "/a"},
        {{{"Program", 5}, {"ProgramArguments", PlistArray{"/b", "-x"}}}, "/b"},
        {{{"ProgramArguments", PlistArray{}}}, std::nullopt},
        {{{"ProgramArguments", PlistArray{1, "/b"}}}, std::nullopt},
        {{{"ProgramArguments", "/c"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& [job, program] : cases)
        EXPECT_EQ(finders::jobProgram(job), program) << program.value_or("nothing");
}

TEST_F(BackgroundFinders, FindsTheAppsLaunchJobs)
{
    // The program in support.plist lies in this folder, outside the bundle, so that job is the
    // app's just because the folder is.
    const ItemPath supportFolder = mac.folder(mac.userLibrary("Application Support/com.example.tool"));
    mac.app("Other", "com.example.other");
    // This app shows the same name as the first one. The expected reason for shared.plist lists
    // Another and Other, so equal names are merged, the list is sorted, and the searched app
    // itself is left out.
    mac.app("Second", "com.example.second").info("CFBundleDisplayName", "Other");
    mac.app("Third", "com.example.third").info("CFBundleDisplayName", "Another");
    const auto agent = [&](const std::string& name) { return mac.localLibrary("LaunchAgents/" + name); };
    // A row without expected facts must find nothing. The job's contents decide, not the file
    // name: helper.plist matches by its label though its program is elsewhere, and dots.plist
    // matches once the .. in its path is resolved. By contrast, com.example.toolkit merely starts
    // with the same letters as com.example.tool, with no dot after them, and Upper.PLIST fails on
    // the case of its extension despite an exact label.
    const struct {
        std::string name;
        PlistDictionary job;
        std::optional<MatchFacts> expected;
    } cases[] = {
        {"com.example.tool.plist",
         {{"Label", "com.example.tool.plist"}},
         MatchFacts{Kind::launchAgent, Tier::certain, Rule::r14, Reason::launchLabel("com.example.tool.plist"),
                    "com.example.tool.plist"}},
        {"helper.plist",
         {{"Label", "com.example.LoginHelper"}, {"Program", "/elsewhere"}},
         MatchFacts{Kind::launchAgent, Tier::certain, Rule::r14, Reason::launchLabel("com.example.LoginHelper"),
                    "com.example.LoginHelper"}},
        {"agent.plist",
         {{"Label", "com.vendor.agent"}, {"ProgramArguments", PlistArray{executable, "--flag"}}},
         MatchFacts{Kind::launchAgent, Tier::certain, Rule::r14, Reason::programInside(), "com.vendor.agent"}},
        {"dots.plist",
         {{"Label", "com.vendor.dots"}, {"Program", tool.path().string() + "/Contents/Resources/../MacOS/Tool"}},
         MatchFacts{Kind::launchAgent, Tier::certain, Rule::r14, Reason::programInside(), "com.vendor.dots"}},
        {"support.plist",
         {{"Label", "com.vendor.support"}, {"Program", supportFolder.string() + "/bin/run"}},
         MatchFacts{Kind::launchAgent, Tier::certain, Rule::r14, Reason::programInside(), "com.vendor.support"}},
        {"associated.plist",
         {{"Label", ""}, {"AssociatedBundleIdentifiers", "COM.EXAMPLE.TOOL"}},
         MatchFacts{Kind::launchAgent, Tier::certain, Rule::r14, Reason::associatedID()}},
        {"shared.plist",
         {{"Label", "com.vendor.shared"},
          {"ProgramArguments", PlistArray{executable}},
          {"AssociatedBundleIdentifiers",
           PlistArray{"com.example.second", "com.example.other", "com.example.tool", "com.example.third"}}},
         MatchFacts{Kind::launchAgent, Tier::kept, Rule::r14, Reason::sharedGroup({"Another", "Other"}),
                    "com.vendor.shared"}},
        {"unrelated.plist",
         {{"Label", "com.vendor.unrelated"}, {"AssociatedBundleIdentifiers", PlistArray{"com.example.other"}}},
         std::nullopt},
        {"toolkit.plist", {{"Label", "com.example.toolkit"}, {"Program", "/Applications/Tool.app"}}, std::nullopt},
        {"Upper.PLIST", {{"Label", "com.example.tool"}}, std::nullopt},
        {"mixed.plist", {{"Label", 7}, {"ProgramArguments", PlistArray{7, executable}}}, std::nullopt},
    };
    for (const auto& c : cases)
        mac.plist(agent(c.name), c.job);
    // Both names begin with the app's identifier, yet neither entry can be read as a job: one is a
    // folder and the other is not a property list.
    const ItemPath folder = mac.folder(agent("com.example.tool.folder.plist"));
    const ItemPath broken = mac.file(agent("com.example.tool.broken.plist"), "not a property list");

    // The user's support folder is found first, as the search does.
    auto builder = search();
    // Must run before launchJobs, which looks at the matches already in the builder to recognise a
    // program in the support folder.
    finders::libraryTableStep(builder, mac.roots().homeLibrary(), true);
    finders::launchJobs(builder, mac.roots().localLibrary, LibraryPlace::launchAgents, Kind::launchAgent);
    for (const auto& c : cases)
        EXPECT_EQ(matchAt(builder, agent(c.name)), testsupport::describe(c.expected)) << c.name;
    EXPECT_EQ(matchAt(builder, folder), noMatch);
    EXPECT_EQ(matchAt(builder, broken), noMatch);

    // Removed together, the other apps do not share the job.
    auto together = search({"com.example.other", "COM.EXAMPLE.SECOND", "com.example.third"});
    // The search now covers the three other associated apps too, one of them spelled in capitals,
    // so identifiers compare without regard to case. This builder skips the library step on
    // purpose.
    finders::launchJobs(together, mac.roots().localLibrary, LibraryPlace::launchAgents, Kind::launchAgent);
    // The same file was kept while other apps still needed it; now it is certain, and the reason
    // is its program inside the bundle.
    EXPECT_EQ(matchAt(together, agent("shared.plist")),
              (MatchFacts{Kind::launchAgent, Tier::certain, Rule::r14, Reason::programInside(), "com.vendor.shared"}
                   .description()));
    EXPECT_EQ(matchAt(together, agent("support.plist")), noMatch) << "the support folder was not found before";
}

TEST_F(BackgroundFinders, FindsPrivilegedToolsByNameOrByTheDaemonThatRunsThem)
{
    const auto toolPath = [&](const std::string& name) { return mac.localLibrary("PrivilegedHelperTools/" + name); };
    // The first two tools can be known by name alone. The other four have names that say nothing,
    // so just a daemon can tie them to the app.
    const ItemPath longer = mac.file(toolPath("com.example.tool.helper"));
    const ItemPath declared = mac.file(toolPath("com.example.LoginHelper"));
    const ItemPath runner = mac.file(toolPath("runner"));
    const ItemPath dotted = mac.file(toolPath("dotted"));
    const ItemPath unrun = mac.file(toolPath("unrun"));
    const ItemPath strangers = mac.file(toolPath("strangers"));
    // The label extends the app's identifier, which makes the daemon the app's and, through it,
    // the tool it runs.
    mac.plist(mac.localLibrary("LaunchDaemons/com.example.tool.daemon.plist"),
              {{"Label", "com.example.tool.daemon"}, {"Program", runner.string()}});
    // This path leads to the same file by way of .., but is spelled differently.
    mac.plist(mac.localLibrary("LaunchDaemons/com.example.tool.dotted.plist"),
              {{"Label", "com.example.tool.dotted"},
               {"ProgramArguments",
                PlistArray{mac.localLibrary("PrivilegedHelperTools").string() + "/../PrivilegedHelperTools/dotted"}}});
    mac.plist(mac.localLibrary("LaunchDaemons/com.vendor.other.plist"),
              {{"Label", "com.vendor.other"}, {"Program", strangers.string()}});

    // Only the daemons found before count.
    auto early = search();
    // No daemon has been found yet in this builder, so nothing links runner to the app although
    // its plist is already on disk.
    finders::privilegedTools(early, mac.roots().localLibrary);
    EXPECT_EQ(matchAt(early, runner), noMatch);

    auto builder = search();
    // Has to come first: privilegedTools takes its daemons from the builder's matches.
    finders::launchJobs(builder, mac.roots().localLibrary, LibraryPlace::launchDaemons, Kind::launchDaemon);
    finders::privilegedTools(builder, mac.roots().localLibrary);
    EXPECT_EQ(matchAt(builder, longer),
              (MatchFacts{Kind::helperTool, Tier::certain, Rule::r2, Reason::longerID("com.example.tool.helper")}
                   .description()));
    EXPECT_EQ(matchAt(builder, declared),
              (MatchFacts{Kind::helperTool, Tier::certain, Rule::r2, Reason::declaredInside("com.example.LoginHelper")}
                   .description()));
    EXPECT_EQ(matchAt(builder, runner),
              (MatchFacts{Kind::helperTool, Tier::certain, Rule::r14, Reason::programInside()}.description()));
    // Unlike launchJobs, which resolves .. when it looks for programs inside the app, this
    // comparison does not. The daemon itself is still the app's, but its tool goes unmatched.
    EXPECT_EQ(matchAt(builder, dotted), noMatch) << "a daemon's program is compared exactly as written";
    EXPECT_EQ(matchAt(builder, unrun), noMatch);
    EXPECT_EQ(matchAt(builder, strangers), noMatch) << "the daemon is not the app's";
}

TEST_F(BackgroundFinders, FindsKernelExtensionsByTheirIdentifier)
{
    // Builds a bundle folder with an Info.plist. Without an id the identifier key is left out
    // altogether, which differs from an empty value.
    const auto kext = [&](const std::string& name, std::optional<std::string> id) {
        const ItemPath path = mac.folder(mac.localLibrary("Extensions/" + name));
        PlistDictionary info{{"CFBundleName", name}};
        if (id)
            info["CFBundleIdentifier"] = *id;
        mac.plist(path.appending("Contents/Info.plist"), info);
        return path;
    };
    const ItemPath driver = kext("ToolDriver.kext", "com.example.tool.driver");
    const ItemPath exact = kext("Tool.kext", "COM.EXAMPLE.TOOL");
    const ItemPath anonymous = kext("Anonymous.kext", std::nullopt);
    const ItemPath other = kext("Other.kext", "com.example.other");
    // Has exactly the app's identifier but no kext extension, while the next entry has the right
    // name but is a plain file with no Info.plist inside. Both must be passed over.
    const ItemPath notKext = kext("com.example.tool.bundle", "com.example.tool");
    const ItemPath file = mac.file(mac.localLibrary("Extensions/com.example.tool.kext"));

    auto builder = search();
    finders::kernelExtensions(builder, mac.roots().localLibrary);
    EXPECT_EQ(matchAt(builder, driver),
              (MatchFacts{Kind::kernelExtension, Tier::certain, Rule::r2, Reason::longerID("com.example.tool.driver")}
                   .description()));
    // An equal identifier falls under r1 and a longer one under r2. The bundle spells its
    // identifier in capitals, yet the reason gives the lowercase form.
    EXPECT_EQ(matchAt(builder, exact),
              (MatchFacts{Kind::kernelExtension, Tier::certain, Rule::r1, Reason::exactID("com.example.tool")}
                   .description()));
    for (const ItemPath& path : {anonymous, other, notKext, file})
        EXPECT_EQ(matchAt(builder, path), noMatch) << path.string();
}

TEST_F(BackgroundFinders, ShowsWhatLiesInsideTheBundle)
{
    // This test just names the path and does not create the login item; it relies on the fixture's
    // app already containing it.
    const ItemPath loginItem = tool.path().appending("Contents/Library/LoginItems/Tool Helper.app");
    const ItemPath safari = tool.appExtension("Web", "com.example.tool.web", "com.apple.Safari.web-extension").path();
    // An app extension of another kind than Safari's, which is expected to go unreported.
    const ItemPath share = tool.appExtension("Share", "com.example.tool.share", "com.apple.share-services").path();
    const ItemPath system = tool.systemExtension("com.example.tool.network").path();
    // A plain file beside the login item, to show that not everything in that folder counts as
    // one.
    const ItemPath stray = mac.file(tool.path().appending("Contents/Library/LoginItems/notes.txt"));

    auto builder = search();
    finders::insideBundle(builder);
    EXPECT_EQ(matchAt(builder, loginItem),
              (MatchFacts{Kind::loginItem, Tier::info, Rule::bundle, Reason::declaredInside("Tool Helper.app")}
                   .description()));
    EXPECT_EQ(matchAt(builder, safari),
              (MatchFacts{Kind::browserExtension, Tier::info, Rule::bundle, Reason::safariExtension()}.description()));
    EXPECT_EQ(matchAt(builder, system),
              (MatchFacts{Kind::systemExtension, Tier::info, Rule::bundle, Reason::systemExtension()}.description()));
    EXPECT_EQ(matchAt(builder, share), noMatch);
    EXPECT_EQ(matchAt(builder, stray), noMatch);
    // The total catches extra matches at paths that the checks above do not ask about.
    EXPECT_EQ(builder.matches().size(), 3u);
    EXPECT_FALSE(builder.matches().at(safari).clash) << "information is never judged for clashes";
    // Passing over the share extension and the text file must not be reported as a failure to read
    // them.
    EXPECT_TRUE(builder.unreadable().empty());
}
