#include "UninstallCore/wayin/WayIn.h"
#include "platform/time/Date.h"
#include "testsupport/ChildRun.h"
#include "testsupport/Environment.h"
#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"
#include "testsupport/notices/NotificationServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <thread>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ChildRun;

QCoreApplication& testApplication()
{
    static int argc = 1;
    static char name[] = "BinsentryProgram_tests";
    static char* argv[] = {name, nullptr};
    static auto* application = new QCoreApplication(argc, argv);
    return *application;
}

// Serves the bus and checks `done` every 20 ms for up to `seconds`.
bool serveUntil(const std::function<bool()>& done, double seconds)
{
    const QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

double secondsNow() { return platform::Date::now().secondsSince1970; }

double modifiedAt(const fs::path& file)
{
    struct stat facts {};
    if (::stat(file.c_str(), &facts) != 0)
        return 0;
    return static_cast<double>(facts.st_mtim.tv_sec) + static_cast<double>(facts.st_mtim.tv_nsec) / 1e9;
}

std::string binsentry() { return BINSENTRY_PROGRAM; }

// Whether the process has an inotify watch on the folder at `path` (links followed), as its descriptors'
// entries in /proc tell. The watcher lists its folder before it watches it, so from then on whatever
// arrives there is new to it, however long a busy machine took to start it.
bool watches(pid_t pid, const fs::path& path)
{
    struct stat folder {};
    if (::stat(path.c_str(), &folder) != 0)
        return false;
    // The kernel's own numbering of the device, as its entries show it.
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, " ino:%llx sdev:%x ", static_cast<unsigned long long>(folder.st_ino),
                  (major(folder.st_dev) << 20) | minor(folder.st_dev));
    const fs::path process = "/proc/" + std::to_string(pid);
    std::error_code error;
    for (const auto& descriptor : fs::directory_iterator(process / "fd", error)) {
        if (fs::read_symlink(descriptor.path(), error) != "anon_inode:inotify")
            continue;
        if (testsupport::contentOf(process / "fdinfo" / descriptor.path().filename()).find(wanted) != std::string::npos)
            return true;
    }
    return false;
}

// Whether the process's main thread waits in poll, as its event loop does between events: what wakes it
// is handled at once, with no start of its own still to make.
bool waitsForEvents(pid_t pid)
{
    const std::string call = testsupport::contentOf("/proc/" + std::to_string(pid) + "/syscall");
    const auto waitsIn = [&call](long number) { return call.starts_with(std::to_string(number) + " "); };
#ifdef SYS_poll
    if (waitsIn(SYS_poll))
        return true;
#endif
    return waitsIn(SYS_ppoll);
}

// Serves the bus until the child watches the folder at `path` from its event loop, for up to a minute;
// whether it does, and has not ended, or what became of it.
testing::AssertionResult startedWatching(ChildRun& child, const fs::path& path)
{
    std::optional<int> status;
    const auto ended = [&] {
        status = child.wait(0);
        return !child.running();
    };
    if (serveUntil([&] { return ended() || (watches(child.pid(), path) && waitsForEvents(child.pid())); }, 60) &&
        !ended())
        return testing::AssertionSuccess();
    if (child.signal())
        return testing::AssertionFailure() << "the watcher of " << path << " ended on signal " << *child.signal();
    if (status)
        return testing::AssertionFailure() << "the watcher of " << path << " ended with status " << *status;
    return testing::AssertionFailure() << "the watcher never watched " << path << " from its event loop";
}

using testsupport::NotificationServer;

// A watcher of a Trash of its own that posts to a notification server of the test's, whose clicks open
// through a fake opener; it runs once it has listed the Trash, so that what comes next arrives.
struct NoticingWatcher {
    std::unique_ptr<NotificationServer> server = serverOnTheTestsBus();
    testsupport::TempFolder temp;
    fs::path trash = temp.folder("T");
    fs::path tools = withOpener(temp.folder("tools"));
    testsupport::ScopedEnvironment environment{{"PATH", tools.string()}};
    ChildRun child{binsentry(), {"--watch", trash.string()}};

    NoticingWatcher()
    {
        // Until it has listed the Trash, an app put there counts as one it found at its start.
        watching = startedWatching(child, trash);
    }
    testing::AssertionResult watching = testing::AssertionFailure();

    static std::unique_ptr<NotificationServer> serverOnTheTestsBus()
    {
        testApplication();
        return std::make_unique<NotificationServer>();
    }
    static fs::path withOpener(const fs::path& tools)
    {
        testsupport::installFakeTool("xdg-open", tools);
        return tools;
    }
};

} // namespace

TEST(BinsentryProgram, ReportsAnAppThatArrivedAfterFiveSecondsAndEndsWhenItsTimeIsUp)
{
    testsupport::TempFolder temp;
    const fs::path trash = temp.folder("T");
    fs::create_directory(trash / "Old.app");
    const fs::path report = temp / "r";
    ChildRun child(binsentry(), {"--watch", trash.string(), "--report", report.string(), "--for", "12"});
    // Beside it, a Trash that does not exist yet, and an app that goes again within 3 s.
    const fs::path later = temp / "later/T";
    const fs::path laterReport = temp / "later-r";
    ChildRun second(binsentry(), {"--watch", later.string(), "--report", laterReport.string(), "--for", "12"});

    // Each watcher's time runs from its start: what it is to see comes once it watches.
    ASSERT_TRUE(startedWatching(child, trash));
    fs::create_directory(trash / "Foo.APP");
    const double arrival = secondsNow();
    fs::create_directory(trash / "Doc.pdf");
    fs::create_directories(trash / "dir/Inner.app");
    // Until its Trash is made, the second watches the nearest folder above it.
    ASSERT_TRUE(startedWatching(second, temp.path()));
    fs::create_directories(temp / "made/T/Bar.app");
    fs::create_directory(temp / "later");
    fs::rename(temp / "made/T", later);
    const double madeAt = secondsNow();
    fs::create_directory(later / "Brief.app");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    fs::remove(later / "Brief.app");

    EXPECT_EQ(child.wait(60), 0);
    EXPECT_EQ(testsupport::contentOf(report), "offer Foo.APP\n");
    const double written = modifiedAt(report) - arrival;
    EXPECT_GE(written, 5.0);
    EXPECT_LE(written, 6.5);

    EXPECT_EQ(second.wait(60), 0);
    EXPECT_EQ(testsupport::contentOf(laterReport), "offer Bar.app\n");
    EXPECT_GE(modifiedAt(laterReport) - madeAt, 5.0);
    EXPECT_LE(modifiedAt(laterReport) - madeAt, 6.5);
}

// The watcher started by hand: "--help" prints its usage and ends, a switch it does not know is a
// mistake told on the standard error with the usage, and what the application passes it still runs.
TEST(BinsentryProgram, PrintsItsUsageAndRefusesASwitchItDoesNotKnow)
{
    testsupport::TempFolder temp;
    const fs::path trash = temp.folder("T");
    // A mistake that went unnoticed would watch this home's Trash, not the user's.
    const testsupport::ScopedEnvironment home{{"HOME", temp.folder("home").string()}};
    const fs::path errors = temp / "errors";
    const auto run = [&](const std::vector<std::string>& arguments) {
        std::vector<std::string> shell{"-c", "errors=$1; shift; exec \"$0\" \"$@\" 2>\"$errors\"", binsentry(),
                                       errors.string()};
        shell.insert(shell.end(), arguments.begin(), arguments.end());
        const auto [status, output] = testsupport::runToEnd("/bin/sh", shell);
        return std::tuple<int, std::string, std::string>{status, output, testsupport::contentOf(errors)};
    };
    const auto [helpStatus, usage, helpErrors] = run({"--help"});
    EXPECT_EQ(helpStatus, 0);
    EXPECT_TRUE(usage.starts_with("Usage: Binsentry ")) << usage;
    EXPECT_NE(usage.find("--watch <folder>"), std::string::npos) << usage;
    EXPECT_EQ(helpErrors, "");
    const std::tuple<std::vector<std::string>, int, std::string, std::string> cases[] = {
        {{"--watch", trash.string(), "--help"}, 0, usage, ""},
        {{"--bogus"}, 2, "", "Binsentry: unknown switch --bogus\n" + usage},
        {{"-h"}, 2, "", "Binsentry: unknown switch -h\n" + usage},
        {{"--watch", trash.string(), "--for", "0", "--verbose"},
         2,
         "",
         "Binsentry: unknown switch --verbose\n" + usage},
        // What the application passes: the folder of a Mac in a folder, and the end of the watcher.
        {{"--watch", trash.string(), "--report", (temp / "r").string(), "--for", "0"}, 0, "", ""},
        {{"--watch", trash.string(), "--for", "0", "later"}, 0, "", ""},
        {{"--watch", trash.string(), "--stop"}, 0, "", ""},
    };
    for (const auto& [arguments, status, output, said] : cases) {
        std::string shown;
        for (const auto& argument : arguments)
            shown += argument + " ";
        EXPECT_EQ(run(arguments), std::make_tuple(status, output, said)) << shown;
    }
    EXPECT_FALSE(fs::exists(temp / "home/.Trash"));
}

TEST(BinsentryProgram, TheTimeLimitCountsOnlyAsAFiniteNumber)
{
    testsupport::TempFolder temp;
    const fs::path trash = temp.folder("T");
    ChildRun zero(binsentry(), {"--watch", trash.string(), "--report", (temp / "r").string(), "--for", "0"});
    EXPECT_EQ(zero.wait(60), 0);
    std::vector<std::unique_ptr<ChildRun>> unlimited;
    // Each watches a folder of its own: a second watcher of one folder would end at once.
    std::vector<fs::path> folders;
    for (const std::vector<std::string>& limit :
         {std::vector<std::string>{"--for", "abc"}, {"--for", "nan"}, {"--for", "1e999"}, {"--for"}}) {
        folders.push_back(temp.folder("T" + std::to_string(folders.size() + 1)));
        std::vector<std::string> arguments{"--watch", folders.back().string(), "--report", (temp / "r").string()};
        arguments.insert(arguments.end(), limit.begin(), limit.end());
        unlimited.push_back(std::make_unique<ChildRun>(binsentry(), arguments));
    }
    // Counted from the moment each runs, however late a busy machine started it.
    for (std::size_t child = 0; child < unlimited.size(); ++child)
        EXPECT_TRUE(startedWatching(*unlimited[child], folders[child])) << child;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (auto& child : unlimited) {
        EXPECT_TRUE(child->running());
        EXPECT_EQ(child->wait(0), std::nullopt);
    }
}

TEST(BinsentryProgram, AKillAtAnyMomentLeavesOnlyWholeLines)
{
    testsupport::TempFolder temp;
    const fs::path trash = temp.folder("T");
    const fs::path report = temp / "r";
    // Each run is killed a little later in its offers; a restarted watcher knows what is there already.
    for (int step = 0; step < 4; ++step) {
        ChildRun child(binsentry(), {"--watch", trash.string(), "--report", report.string()});
        // An app already there when the watcher looks is not offered, so the apps come only once it offers
        // a probe, however slowly a busy machine lets it start.
        const std::string probe = "App probe " + std::to_string(step) + "-";
        for (int tried = 0; testsupport::contentOf(report).find(probe) == std::string::npos && tried < 60; ++tried) {
            fs::create_directory(trash / (probe + std::to_string(tried) + ".app"));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        for (int app = 0; app < 20; ++app)
            fs::create_directory(trash / ("App " + std::to_string(step) + "-" + std::to_string(app) + ".app"));
        std::this_thread::sleep_for(std::chrono::milliseconds(4700 + step * 400));
        // The last run is killed once it has begun its offers, however slowly a busy machine lets it start.
        for (int waited = 0; step == 3 && testsupport::contentOf(report).empty() && waited < 300; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        child.kill();
        EXPECT_EQ(child.signal(), SIGKILL);
    }
    const std::string content = testsupport::contentOf(report);
    ASSERT_FALSE(content.empty());
    EXPECT_TRUE(content.ends_with('\n'));
    std::size_t lines = 0;
    for (std::size_t start = 0; start < content.size();) {
        const auto end = content.find('\n', start);
        const std::string line = content.substr(start, end - start);
        EXPECT_TRUE(line.starts_with("offer App ") && line.ends_with(".app")) << line;
        EXPECT_TRUE(fs::exists(trash / line.substr(6))) << line;
        start = end + 1;
        ++lines;
    }
    // No app is offered twice, whatever run saw it.
    std::vector<std::string> sorted;
    for (std::size_t start = 0; start < content.size();) {
        const auto end = content.find('\n', start);
        sorted.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    std::ranges::sort(sorted);
    EXPECT_EQ(std::ranges::adjacent_find(sorted), sorted.end());
    EXPECT_EQ(sorted.size(), lines);
}

TEST(BinsentryProgram, NotifiesOnTheDesktopAndAClickOpensTheLeftoversInUninstall)
{
    NoticingWatcher watcher;
    ASSERT_TRUE(watcher.server->registered()) << "no private session bus";
    ASSERT_TRUE(watcher.watching);
    NotificationServer& server = *watcher.server;
    const fs::path& trash = watcher.trash;
    const fs::path& tools = watcher.tools;

    fs::create_directory(trash / "<i>My & App.app");
    ASSERT_TRUE(serveUntil([&] { return !server.shown().empty(); }, 60));
    const auto first = server.shown().front();
    EXPECT_EQ(first.summary, QStringLiteral("<i>My & App is in the Trash"));
    EXPECT_EQ(first.body,
              QStringLiteral("Its settings and other files are still on your Mac. Click to see them in Uninstall."));
    EXPECT_EQ(first.replaces, 0u);
    EXPECT_TRUE(first.actions.contains(QStringLiteral("default")));

    // Another action, or a click on a notice of someone else's, opens nothing.
    server.click(first.id, QStringLiteral("other"));
    server.click(first.id + 100);
    server.click(first.id);
    const std::string url =
        uninstall::WayIn::trashed(uninstall::ItemPath((trash / "<i>My & App.app").string())).url().string();
    std::vector<std::string> calls;
    ASSERT_TRUE(serveUntil(
        [&] {
            calls = testsupport::fakeToolCalls(tools);
            return !calls.empty();
        },
        60));
    serveUntil([] { return false; }, 0.5);
    EXPECT_EQ(testsupport::fakeToolCalls(tools), std::vector<std::string>{"xdg-open " + url});

    // Out and back: offered again, in place of the notice still shown. It comes back once the watcher has
    // seen it gone, as the notice of an app put there after it left tells.
    fs::rename(trash / "<i>My & App.app", watcher.temp / "away.app");
    fs::create_directory(trash / "Later.app");
    ASSERT_TRUE(serveUntil([&] { return server.shown().size() == 2; }, 60));
    EXPECT_EQ(server.shown()[1].summary, QStringLiteral("Later is in the Trash"));
    fs::rename(watcher.temp / "away.app", trash / "<i>My & App.app");
    ASSERT_TRUE(serveUntil([&] { return server.shown().size() == 3; }, 60));
    EXPECT_EQ(server.shown()[2].summary, first.summary);
    EXPECT_EQ(server.shown()[2].replaces, first.id);
}

TEST(BinsentryProgram, OneWatcherRunsPerFolderAndStopEndsItWhoeverStartedIt)
{
    testsupport::TempFolder temp;
    const fs::path trash = temp.folder("T");
    const fs::path report = temp / "r";
    ChildRun first(binsentry(), {"--watch", trash.string(), "--report", report.string()});
    // It holds the folder's lock before it watches.
    ASSERT_TRUE(startedWatching(first, trash));
    ChildRun second(binsentry(), {"--watch", trash.string(), "--report", report.string()});
    EXPECT_EQ(second.wait(60), 0) << "a second watcher of the folder ends at once";
    // Another folder has a watcher of its own.
    const fs::path otherFolder = temp.folder("U");
    ChildRun other(binsentry(), {"--watch", otherFolder.string(), "--report", (temp / "u").string()});
    ASSERT_TRUE(startedWatching(other, otherFolder));

    fs::create_directory(trash / "Foo.app");
    for (int waited = 0; testsupport::contentOf(report).empty() && waited < 1200; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(testsupport::contentOf(report), "offer Foo.app\n") << "offered once";

    EXPECT_EQ(testsupport::runToEnd(binsentry(), {"--watch", trash.string(), "--stop"}).first, 0);
    EXPECT_EQ(first.wait(30), std::nullopt);
    EXPECT_EQ(first.signal(), SIGTERM) << "the watcher holding the folder's lock ends";
    EXPECT_EQ(other.wait(0), std::nullopt);
    EXPECT_TRUE(other.running()) << "the other folder's watcher runs on";
    fs::create_directory(trash / "Bar.app");
    std::this_thread::sleep_for(std::chrono::milliseconds(6500));
    EXPECT_EQ(testsupport::contentOf(report), "offer Foo.app\n") << "nothing offered once stopped";
    // Stopping with no watcher running is no error.
    EXPECT_EQ(testsupport::runToEnd(binsentry(), {"--watch", trash.string(), "--stop"}).first, 0);
}

TEST(BinsentryProgram, OffersWhatArrivesInTheFolderALinkNamesOncePointedElsewhere)
{
    testsupport::TempFolder temp;
    const fs::path trash = temp / "Trash";
    fs::create_directory(temp / "First");
    fs::create_directory_symlink("First", trash);
    const fs::path report = temp / "r";
    ChildRun child(binsentry(), {"--watch", trash.string(), "--report", report.string()});
    ASSERT_TRUE(startedWatching(child, temp / "First"));

    // Pointed at a folder made afterwards, as "ln -sfn" points a link: removed and made anew.
    fs::remove(trash);
    fs::create_directory_symlink(temp / "Second", trash);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    fs::create_directory(temp / "Second");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    fs::create_directories(temp / "Away/One.app");
    fs::create_directories(temp / "Away/Two.app");
    const double movedAt = secondsNow();
    fs::rename(temp / "Away/One.app", trash / "One.app");
    fs::rename(temp / "Away/Two.app", trash / "Two.app");
    for (int waited = 0; testsupport::contentOf(report).size() < 28 && waited < 300; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string content = testsupport::contentOf(report);
    EXPECT_TRUE(content == "offer One.app\noffer Two.app\n" || content == "offer Two.app\noffer One.app\n") << content;
    EXPECT_GE(modifiedAt(report) - movedAt, 5.0);
    EXPECT_LE(modifiedAt(report) - movedAt, 7.5);
}

TEST(BinsentryProgram, AfterTheNotificationServerRestartsOnlyItsOwnNumbersOpenAnything)
{
    NoticingWatcher watcher;
    ASSERT_TRUE(watcher.server->registered()) << "no private session bus";
    ASSERT_TRUE(watcher.watching);
    auto& first = watcher.server;
    const fs::path& trash = watcher.trash;
    const fs::path& tools = watcher.tools;

    fs::create_directory(trash / "Old.app");
    ASSERT_TRUE(serveUntil([&] { return !first->shown().empty(); }, 60));
    const uint oldNumber = first->shown().front().id;

    // The server ends and another takes its name, numbering from 1 again: another program's notice gets
    // the number ours had.
    first.reset();
    NotificationServer second(QStringLiteral("restarted"));
    ASSERT_TRUE(second.registered());
    const uint others = second.showOthers();
    ASSERT_EQ(others, oldNumber);
    serveUntil([] { return false; }, 0.5);
    second.click(others);
    serveUntil([] { return false; }, 1.5);
    EXPECT_EQ(testsupport::fakeToolCalls(tools), std::vector<std::string>{}) << "a click on another program's notice";

    // The new server's own numbers count.
    fs::create_directory(trash / "New.app");
    ASSERT_TRUE(serveUntil([&] { return !second.shown().empty(); }, 60));
    EXPECT_EQ(second.shown().front().replaces, 0u) << "nothing of the old server's is replaced";
    second.click(second.shown().front().id);
    const std::string url = uninstall::WayIn::trashed(uninstall::ItemPath((trash / "New.app").string())).url().string();
    ASSERT_TRUE(serveUntil([&] { return !testsupport::fakeToolCalls(tools).empty(); }, 60));
    EXPECT_EQ(testsupport::fakeToolCalls(tools), std::vector<std::string>{"xdg-open " + url});
}
