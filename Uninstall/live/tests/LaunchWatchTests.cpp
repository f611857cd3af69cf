// Launches and quits of apps as the program learns them on this system: the running apps listed again
// while the watch runs, and an app started and ended from inside a Mac folder reaching the model's list.
#include "TessaryKit/look/AccentPair.h"
#include "TessaryKit/system/SystemVersion.h"
#include "Uninstall/live/Environments.h"
#include "Uninstall/live/LaunchWatch.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/updates/UpdateReport.h"
#include "platform/base/UUID.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

/// An app whose program is a copy of sleep, started from inside its bundle and killed by the test.
struct LaunchedApp {
    // Zero means there is no child to end. end() tests for it and sets it again, so the destructor
    // does nothing after an explicit end().
    pid_t pid = 0;

    explicit LaunchedApp(const fs::path& bundle)
    {
        // The copy is spawned, not /bin/sleep itself, so the process's program path lies inside
        // the bundle.
        const fs::path program = bundle / "Contents/MacOS/Runner";
        fs::create_directories(program.parent_path());
        std::ofstream(bundle / "Contents/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>com.example.runner</string>"
               "<key>CFBundleExecutable</key><string>Runner</string></dict></plist>\n";
        fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
        // The null ends the argument list. The 60 seconds bound the child's life should the test
        // process die before the destructor runs.
        char* const argv[] = {const_cast<char*>("Runner"), const_cast<char*>("60"), nullptr};
        EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    }
    ~LaunchedApp() { end(); }
    void end()
    {
        // kill with pid 0 would signal the test's whole process group. The wait after the kill
        // reaps the child, so once end() returns the process is gone and a following look cannot
        // find it.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = 0;
        }
    }
};

// Both counts are compared at once, so an expectation that names only .launched also demands that
// .terminated is 0.
struct EventCount {
    int launched = 0;
    int terminated = 0;
    friend bool operator==(const EventCount&, const EventCount&) = default;
};

} // namespace

TEST(LaunchWatch, TellsEachChangeOnceAndLooksOnlyWhileItRuns)
{
    const auto main = std::make_shared<ManualExecutor>();
    AppEvents events;
    EventCount count;
    const auto launched = events.observe(AppEvent::launched, [&] { ++count.launched; });
    const auto terminated = events.observe(AppEvent::terminated, [&] { ++count.terminated; });
    // The watch's callback reads this set by reference, so assigning to it decides what the next
    // look sees.
    std::unordered_set<ItemPath> running{ItemPath("/Applications/A.app")};
    int looks = 0;
    LaunchWatch watch(
        main,
        [&] {
            ++looks;
            return running;
        },
        events, 2);

    // The first look tells what runs as launched: it may have started while nobody watched.
    watch.start();
    EXPECT_EQ(count, (EventCount{.launched = 1}));
    main->advance(2);
    EXPECT_EQ(count, (EventCount{.launched = 1})) << "nothing changed";

    // B is new and A is missing against the last look, so launched goes from 1 to 2 and terminated
    // from 0 to 1.
    running = {ItemPath("/Applications/B.app")};
    main->advance(2);
    EXPECT_EQ(count, (EventCount{.launched = 2, .terminated = 1})) << "one started and one ended in one look";

    watch.stop();
    const int stoppedAt = looks;
    running = {};
    // Five intervals of 2 pass here; a watch still running would raise looks and tell that B
    // ended.
    main->advance(10);
    EXPECT_EQ(looks, stoppedAt);
    EXPECT_EQ(count, (EventCount{.launched = 2, .terminated = 1}));

    // Back in front, what ended meanwhile is told at once.
    watch.start();
    // What the last look saw outlives stop(): {B} against the empty set gives one more end and no
    // launch.
    EXPECT_EQ(count, (EventCount{.launched = 2, .terminated = 2}));
}

TEST(LaunchWatch, AnAppStartedAndEndedInsideTheMacFolderShowsAndClearsItsOpenMark)
{
    const fs::path folder = fs::path(Environments::fixtureCache().string()) / "runs" /
                            ("launchtest-" + platform::UUID::random().string().substr(0, 8));
    // Declared before the launched apps, so it is destroyed after them: the child is killed before
    // the folder holding its program is removed.
    struct Removed {
        fs::path folder;
        ~Removed() { fs::remove_all(folder); }
    } removed{folder};
    fs::create_directories(folder / "Applications");
    const testsupport::TempFolder state;
    const auto context = tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(),
                                                       {}, {"uninstall", "--state-dir", state.string()}, true);
    const auto main = std::make_shared<ManualExecutor>();
    const auto model = UninstallModel::make(
        context, Environments::make({"uninstall", "--roots", folder.string()}, true, "com.example.uninstall", false),
        main);
    ASSERT_TRUE(model->env().watchesApps());
    model->load();
    ASSERT_TRUE(main->runUntil([&] { return !model->loading(); }, 20));

    // The looks ask the model's own environment and tell the model's own events, which is how an
    // open app reaches list().open().
    LaunchWatch watch(
        main, [env = model->env()] { return env.openApps(); }, model->appEvents(), 2);
    watch.start();
    EXPECT_TRUE(model->list().open().empty());

    // An app of this machine outside the Mac folder is none of that Mac's.
    const testsupport::TempFolder elsewhere;
    LaunchedApp outside(elsewhere.path() / "Elsewhere.app");
    LaunchedApp runner(folder / "Applications/Runner.app");
    const ItemPath bundle((folder / "Applications/Runner.app").string());
    // Both children run during this look, and the comparison below is with the exact set, so
    // reporting the outside app as well would fail it.
    watch.look();
    EXPECT_EQ(model->list().open(), (AppList::PathSet{bundle}));

    runner.end();
    watch.look();
    EXPECT_TRUE(model->list().open().empty());
}

TEST(RunningSystem, TheMacsVersionFileElseTheSystemsOwnNameElseNoLine)
{
    const testsupport::TempFolder mac;
    const Roots roots = Roots::under(ItemPath(mac.string()));
    const fs::path plist = fs::path(roots.system.string()) / "Library/CoreServices/SystemVersion.plist";
    const fs::path osRelease = mac.path() / "os-release";
    std::ofstream(osRelease) << "NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\n"
                                "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n";
    // Without PRETTY_NAME the text is NAME and VERSION joined by a space. The comment line is
    // skipped and either kind of quote is taken off, giving "Tiny Linux 3.1".
    const fs::path bare = mac.path() / "bare-os-release";
    std::ofstream(bare) << "# no pretty name\nNAME='Tiny Linux'\nVERSION=\"3.1\"\n";
    const fs::path missing = mac.path() / "missing";
    // These values belong to the whole process. They are what the loop compares with and what the
    // end of the test puts back.
    const tessary::SystemVersion before = tessary::SystemVersion::running();
    const SystemFacts facts = SystemFacts::current();

    // No version file: the report names the system it runs on, or none; the checks keep theirs.
    const std::pair<std::optional<std::string>, std::optional<tessary::SystemLine>> withoutMac[] = {
        {osRelease.string(), tessary::SystemLine{.label = "System", .text = "Debian GNU/Linux 12 (bookworm)"}},
        {bare.string(), tessary::SystemLine{.label = "System", .text = "Tiny Linux 3.1"}},
        {missing.string(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    // The order matters: the missing file comes after two that set a line, so it passes only if
    // telling the system clears the earlier line.
    for (const auto& [file, line] : withoutMac) {
        Environments::tellRunningSystem(roots, file);
        EXPECT_EQ(tessary::SystemLine::running(), line) << file.value_or("none");
        EXPECT_EQ(tessary::SystemVersion::running(), before);
        EXPECT_EQ(SystemFacts::current(), facts);
    }

    // A file that is no property list counts as none.
    fs::create_directories(plist.parent_path());
    std::ofstream(plist) << "not a property list";
    Environments::tellRunningSystem(roots, std::nullopt);
    EXPECT_EQ(tessary::SystemLine::running(), std::nullopt);

    std::ofstream(plist, std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>ProductName</key><string>macOS</string><key>ProductVersion</key><string>26.1</string>"
           "</dict></plist>\n";
    // Both files exist now and the Mac's own wins. Its "26.1" has no third number, so patch is 0
    // and the text becomes "26.1.0".
    Environments::tellRunningSystem(roots, osRelease.string());
    EXPECT_EQ(tessary::SystemVersion::running(), (tessary::SystemVersion{.major = 26, .minor = 1, .patch = 0}));
    EXPECT_EQ(tessary::SystemLine::running(), (tessary::SystemLine{.label = "macOS", .text = "26.1.0"}));
    EXPECT_EQ(SystemFacts::current().macOS, "26.1.0");
    EXPECT_EQ(SystemFacts::current().arm, facts.arm);

    // Later tests in this process would otherwise run as macOS 26.1. The checks above are all
    // EXPECT, which do not return on failure, so these lines are still reached.
    tessary::SystemVersion::setRunning(before);
    tessary::SystemLine::setRunning(tessary::SystemLine::of(before));
    SystemFacts::setCurrent(facts);
}
