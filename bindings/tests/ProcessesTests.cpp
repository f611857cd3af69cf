/*
 * Starts copies of the system's sleep program at chosen paths in a temporary folder, then checks
 * which of them Processes lists, counts as running apps, finds inside a folder or signals. A
 * Running value owns both the folder and the children, so paths and processes go together when a
 * test ends. One test passes in a fixed process list instead, to count how often it is asked for.
 * The last test leaves processes aside and queries the Spotlight and LaunchServices lookups.
 */
#include "bindings/process/ChildProcess.h"
#include "bindings/system/LaunchServices.h"
#include "bindings/system/Processes.h"
#include "bindings/system/Spotlight.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

/// Real processes, each running a copy of sleep from a path below a temporary folder; killed when
/// the value goes.
class Running {
public:
    ~Running()
    {
        // The destructor body runs before the members are destroyed, so the signals go out while
        // the folder still exists.
        for (auto& child : children_)
            child.signal(SIGKILL);
    }

    /// Starts a copy of sleep placed at the path below the folder.
    ChildProcess& start(const std::string& below)
    {
        const fs::path executable = folder_ / below;
        fs::create_directories(executable.parent_path());
        // A real copy is needed: the system reports a resolved executable path, so a link would
        // show up as the original sleep. The copy throws if the target exists, so one Running can
        // use a path only once.
        fs::copy_file(fs::canonical("/bin/sleep"), executable);
        auto started = ChildProcess::start({.executable = executable.string(), .arguments = {"60"}});
        if (!started)
            throw std::runtime_error("cannot start " + executable.string());
        children_.push_back(std::move(started).value());
        return children_.back();
    }

    ItemPath path(const std::string& below) const { return ItemPath((folder_ / below).string()); }
    const fs::path& folder() const { return folder_.path(); }

private:
    testsupport::TempFolder folder_;
    // A deque keeps references to its elements valid when more are pushed, and tests hold several
    // children returned by start() at once.
    std::deque<ChildProcess> children_;
};

AppIdentity runningApp(const ItemPath& path, const std::string& id)
{
    AppIdentity identity;
    identity.path = path;
    identity.bundleID = id;
    return identity;
}

std::optional<ChildProcess::Exit> ending(ChildProcess& child)
{
    // Ten seconds is well below the 60 the child sleeps, so an exit seen here is not sleep running
    // out.
    return child.wait(ChildProcess::Clock::now() + std::chrono::seconds(10));
}

} // namespace

TEST(Processes, ListsThisProcessWithItsExecutable)
{
    const auto entries = Processes::live();
    const auto self = std::ranges::find(entries, int(::getpid()), &Processes::Entry::pid);
    // Stops the test here, since the next line would otherwise dereference the end iterator.
    ASSERT_NE(self, entries.end());
    EXPECT_EQ(self->path, ItemPath(fs::canonical("/proc/self/exe").string()));
    EXPECT_TRUE(std::ranges::is_sorted(entries, {}, &Processes::Entry::pid)) << "in the order the system lists them";
}

TEST(Processes, AnExecutableDeletedSinceItStartedKeepsItsPath)
{
    Running running;
    const ChildProcess& child = running.start("Gone.app/Contents/MacOS/gone");
    // Once the file is unlinked, Linux adds " (deleted)" to the target of the process's exe link;
    // the path expected below has no such suffix.
    fs::remove(running.folder() / "Gone.app/Contents/MacOS/gone");
    const auto entries = Processes().list();
    const auto entry = std::ranges::find(entries, child.pid(), &Processes::Entry::pid);
    ASSERT_NE(entry, entries.end());
    EXPECT_EQ(entry->path, running.path("Gone.app/Contents/MacOS/gone"));
}

TEST(Processes, AnAppRunsWhenAProcessRunsInsideItOrAnAppNestedInIt)
{
    Running running;
    running.start("X.app/Contents/Y.app/Contents/MacOS/y");
    running.start("W.APP/Contents/MacOS/w");
    const std::vector<AppIdentity> apps{
        runningApp(running.path("X.app"), "com.example.x"),
        runningApp(running.path("X.app/Contents/Y.app"), "com.example.y"),
        runningApp(running.path("x.app"), "com.example.lower"),
        runningApp(running.path("X.app/Contents"), "com.example.contents"),
        runningApp(running.path("W.APP"), "com.example.w"),
        runningApp(running.path("W.app"), "com.example.w.lower"),
        runningApp(running.path("Z.app"), "com.example.z"),
    };
    // The process y counts for Y.app and for X.app around it, but not for X.app/Contents, which
    // holds it without being an app. W.APP counts although its extension is in capitals, while
    // x.app and W.app differ in case from the folders on disk and do not match.
    EXPECT_EQ(Processes().running(apps),
              (std::unordered_set<std::string>{"com.example.x", "com.example.y", "com.example.w"}));
}

TEST(Processes, RunningListsTheProcessesOncePerCallAndNotAtAllForNoApps)
{
    int listings = 0;
    // The fixed list stands in for the live one, and the captured counter goes up on each request
    // for it.
    const Processes processes([&] {
        ++listings;
        return std::vector<Processes::Entry>{{10, ItemPath("/Applications/A.app/Contents/MacOS/a")},
                                             {11, ItemPath("/Applications/B.app/Contents/MacOS/b")}};
    });
    std::vector<AppIdentity> apps;
    for (int i = 0; i < 50; ++i)
        apps.push_back(
            runningApp(ItemPath("/Applications/App" + std::to_string(i) + ".app"), "com.example." + std::to_string(i)));
    apps.push_back(runningApp(ItemPath("/Applications/B.app"), "com.example.b"));
    // Fifty apps match nothing and one matches process 11, yet the counter must read 1: the list
    // is shared by all 51 checks.
    EXPECT_EQ(processes.running(apps), std::unordered_set<std::string>{"com.example.b"});
    EXPECT_EQ(listings, 1);
    EXPECT_TRUE(processes.running({}).empty());
    EXPECT_EQ(listings, 1);
}

TEST(Processes, InsideMeansStrictlyBelowTheFolder)
{
    Running running;
    const int in = running.start("F/Contents/MacOS/f").pid();
    // F2 begins with the same letters as F, so a plain text prefix test would wrongly place this
    // process inside F.
    const int sibling = running.start("F2/tool").pid();
    const int itself = running.start("Tool").pid();
    const Processes processes;
    EXPECT_EQ(processes.inside(running.path("F")), std::vector<int>{in});
    EXPECT_EQ(processes.inside(running.path("Tool")), std::vector<int>{});
    EXPECT_EQ(processes.inside(running.path("f")), std::vector<int>{}) << "letter case counts";
    const auto all = processes.inside(ItemPath(running.folder().string()));
    // Compared as sets, so the order of the returned ids does not matter here.
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), (std::set<int>{in, sibling, itself}));
}

TEST(Processes, TerminateAsksWithSIGTERMAndForcesWithSIGKILL)
{
    Running running;
    ChildProcess& asked = running.start("Asked.app/Contents/MacOS/asked");
    ChildProcess& forced = running.start("Forced.app/Contents/MacOS/forced");
    ChildProcess& outside = running.start("Other.app/Contents/MacOS/other");
    const Processes processes;

    processes.terminate(running.path("Asked.app"));
    processes.forceTerminate(running.path("Forced.app"));
    EXPECT_EQ(ending(asked), (ChildProcess::Exit{.code = 0, .signal = SIGTERM}));
    EXPECT_EQ(ending(forced), (ChildProcess::Exit{.code = 0, .signal = SIGKILL}));
    // Looked at only after both waits, by which time the signals sent to the two other apps have
    // taken effect.
    EXPECT_EQ(outside.ended(), std::nullopt);

    processes.terminate(running.path("Asked.app"), true);
    EXPECT_EQ(outside.ended(), std::nullopt) << "a folder with nothing running is no fault";
}

TEST(SystemLookups, AnswerFromWhatThisSystemKeeps)
{
    EXPECT_EQ(Spotlight::lastUsed("/bin/sleep"), std::nullopt);
    EXPECT_EQ(Spotlight::lastUsed("/nonexistent"), std::nullopt);
    EXPECT_FALSE(LaunchServices().knows("com.example.app"));
    EXPECT_FALSE(LaunchServices().knows(""));
    const LaunchServices known({"com.example.app"});
    EXPECT_TRUE(known.knows("com.example.app"));
    EXPECT_FALSE(known.knows("com.example.other"));
}
