// Choosing and building the model's environments from the command line.

#include "Uninstall/live/Environments.h"

#include "UninstallCore/updates/UpdateRun.h"
#include "bindings/trash/FinderTrash.h"
#include "bindings/trash/SystemTrash.h"
#include "platform/base/UUID.h"
#include "platform/system/DetachedStart.h"
#include "platform/system/ProcessInfo.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

/// A fresh Mac folder inside the fixture cache, removed afterwards.
struct CachedMac {
    // The folder must lie below the fixture cache, or "--roots" would refuse it. The random part
    // of the name keeps tests that run side by side out of each other's folders.
    fs::path folder = fs::path(Environments::fixtureCache().string()) / "runs" /
                      ("envtest-" + platform::UUID::random().string().substr(0, 8));
    CachedMac() { fs::create_directories(folder); }
    ~CachedMac() { fs::remove_all(folder); }
};

// Puts the program's path in front, because `make` and `rootsProblem` take the arguments with the
// program first.
std::vector<std::string> commandLine(std::vector<std::string> switches)
{
    switches.insert(switches.begin(), "/Applications/Uninstall.app/Contents/MacOS/Uninstall");
    return switches;
}

} // namespace

TEST(Environments, WithoutTestsAllowedEveryCommandLineGetsTheLiveSystem)
{
    const CachedMac mac;
    // The folder is one that "--roots" would accept if tests were allowed, so a live result here
    // comes from `allowTests` being false and not from a bad value.
    const std::vector<std::string> lines[] = {
        {},
        {"--roots", mac.folder.string()},
        {"--roots", mac.folder.string(), "--now", "1.5e9", "--self-id", "com.example.other"},
    };
    for (const auto& line : lines) {
        for (const bool testHost : {false, true}) {
            const Places::Parts env = Environments::make(commandLine(line), false, "com.example.uninstall", testHost);
            EXPECT_FALSE(env.isFixture);
            EXPECT_FALSE(env.macFolder);
            // The identifier stays the caller's even on the line that gives "--self-id".
            EXPECT_EQ(env.selfID, "com.example.uninstall");
            EXPECT_EQ(env.roots.home, ItemPath(platform::process::homeFolder()));
            // The casts look behind the shared interface for the concrete trash: the live system
            // pairs `SystemTrash` for the user's items with `FinderTrash` for the administrator's.
            EXPECT_TRUE(std::dynamic_pointer_cast<SystemTrash>(env.trash));
            EXPECT_TRUE(std::dynamic_pointer_cast<FinderTrash>(env.rootTrash));
            EXPECT_TRUE(env.launchStop && env.dock && env.updateDoor && env.lastOpened);
            EXPECT_DOUBLE_EQ(env.sweepDelay, 1.5);
        }
    }
}

TEST(Environments, TheTestHostGetsAFreshFixtureMacEachTime)
{
    const CachedMac mac;
    // A usable "--roots" folder is given together with `testHost`, and the loop below expects a
    // fixture all the same: the test host is asked first.
    const Places::Parts one =
        Environments::make(commandLine({"--roots", mac.folder.string()}), true, "com.example.x", true);
    const Places::Parts two = Environments::make(commandLine({}), true, "com.example.x", true);
    for (const Places::Parts* env : {&one, &two}) {
        EXPECT_TRUE(env->isFixture);
        ASSERT_TRUE(env->macFolder);
        EXPECT_EQ(env->roots, Roots::under(*env->macFolder));
        EXPECT_EQ(env->selfID, Environments::fixtureSelfID);
        EXPECT_EQ(env->now(), platform::Date{1'790'000'000});
        EXPECT_TRUE(env->roots.home.isInside(Environments::fixtureCache()));
        // Building the fixture makes its Trash folder on disk, unlike a "--roots" Mac, whose Trash
        // must not exist after `make`.
        EXPECT_TRUE(fs::is_directory(env->roots.trash().string()));
        const auto trash = std::dynamic_pointer_cast<FolderTrash>(env->trash);
        ASSERT_TRUE(trash);
        EXPECT_EQ(trash->folder(), env->roots.trash());
        // One check for five parts: the expression is true as soon as one of them is set, so the
        // fixture must leave them all empty.
        EXPECT_FALSE(env->rootTrash || env->launchStop || env->dock || env->updateDoor || env->lastOpened);
        // The path is a real folder of the machine, and the fixture still answers that nothing is
        // open there.
        EXPECT_FALSE(env->isOpen(Blocker{.name = "Tool", .path = ItemPath("/bin"), .ids = {}}));
        EXPECT_TRUE(env->openApps().empty());
    }
    // Two calls in one process must not share a Mac, or one test would see what another left
    // behind.
    EXPECT_NE(one.roots.home, two.roots.home);
    // The folder of the run stands three levels above the home folder. Its name is "apptest-" and
    // eight uppercase hexadecimal digits, 8 + 8 = 16 characters.
    const std::string run = one.roots.home.parent().parent().parent().name();
    EXPECT_TRUE(run.starts_with("apptest-")) << run;
    EXPECT_EQ(run.size(), 16u);
    for (const char c : run.substr(8))
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << run;
}

TEST(Environments, TheRootsSwitchBuildsAMacFolderWithItsClockAndIdentifier)
{
    const CachedMac mac;
    const ItemPath folder(mac.folder.string());
    // `live` marks a line that must fall back to the live system. An empty `now` means that the
    // clock is expected to run with the system's.
    struct Case {
        const char* name;
        std::vector<std::string> line;
        bool live;
        std::optional<double> now;
        std::string selfID;
    };
    // A switch that comes last has no value and counts as absent: "--now 1.5e9 --roots" gives the
    // live system, and "--roots <folder> --now" a running clock. A clock that does not parse as a
    // whole, such as "12abc", is dropped without refusing the folder. Switch names match by exact
    // case, so "--Roots" is not seen.
    const Case cases[] = {
        {"roots alone", {"--roots", folder.string()}, false, std::nullopt, "com.example.app"},
        {"roots last", {"--now", "1.5e9", "--roots"}, true, std::nullopt, "com.example.app"},
        {"a fixed clock", {"--now", "1.5e9", "--roots", folder.string()}, false, 1.5e9, "com.example.app"},
        {"a clock that does not parse",
         {"--roots", folder.string(), "--now", "abc"},
         false,
         std::nullopt,
         "com.example.app"},
        {"half a number", {"--roots", folder.string(), "--now", "12abc"}, false, std::nullopt, "com.example.app"},
        {"the clock last", {"--roots", folder.string(), "--now"}, false, std::nullopt, "com.example.app"},
        {"an identifier",
         {"--self-id", "com.example.own", "--roots", folder.string()},
         false,
         std::nullopt,
         "com.example.own"},
        {"the identifier last", {"--roots", folder.string(), "--self-id"}, false, std::nullopt, "com.example.app"},
        {"a switch written otherwise", {"--Roots", folder.string()}, true, std::nullopt, "com.example.app"},
    };
    for (const auto& c : cases) {
        const Places::Parts env = Environments::make(commandLine(c.line), true, "com.example.app", false);
        // A Mac in a folder that a user opens is the user's Mac, not a test's fixture.
        EXPECT_FALSE(env.isFixture) << c.name;
        EXPECT_EQ(env.macFolder, c.live ? std::nullopt : std::optional<ItemPath>(ItemPath(folder.string()))) << c.name;
        EXPECT_EQ(env.selfID, c.selfID) << c.name;
        // What follows holds only for a Mac in a folder; a live result has no `Roots` below
        // `folder` to compare.
        if (c.live)
            continue;
        EXPECT_EQ(env.roots, Roots::under(folder)) << c.name;
        if (c.now) {
            EXPECT_EQ(env.now(), platform::Date{*c.now}) << c.name;
        } else {
            // Time passes between `make` and this line, so a running clock is compared with a
            // margin of 60 seconds.
            EXPECT_NEAR(env.now().secondsSince1970, platform::Date::now().secondsSince1970, 60) << c.name;
        }
        EXPECT_TRUE(std::dynamic_pointer_cast<SystemTrash>(env.trash)) << c.name;
        // A folder Mac has no administrator Trash and no Dock, but the next line expects the other
        // outside parts that the fixture leaves out.
        EXPECT_FALSE(env.rootTrash || env.dock) << c.name;
        EXPECT_TRUE(env.launchStop && env.updateDoor && env.lastOpened) << c.name;
        // Building the environment writes no Trash folder into a Mac that belongs to the user.
        EXPECT_FALSE(fs::exists(env.roots.trash().string())) << c.name;
        // The blocker has an identifier and no path, and a folder Mac goes by paths alone, so it
        // is not open.
        EXPECT_FALSE(env.isOpen(Blocker{.name = "Tool", .path = std::nullopt, .ids = {"com.example.app"}}));
    }
}

TEST(Environments, TheRootsFolderMustLieStrictlyInsideTheCacheOnceResolved)
{
    const CachedMac mac;
    const testsupport::TempFolder outside;
    const fs::path cache = Environments::fixtureCache().string();
    // By its spelling the link lies inside the cache, but it resolves to a folder outside, which
    // shows that the check runs on the resolved path.
    fs::create_directory_symlink(outside.path(), mac.folder / "out");
    fs::create_directories(mac.folder / "a" / "b");
    std::ofstream(mac.folder / "file") << "no Mac";
    fs::create_symlink(mac.folder / "file", mac.folder / "to-file");
    const std::string home = platform::process::homeFolder();
    // What remains after the home folder starts with a slash, so "~" in front of it spells the
    // same folder. This relies on the cache lying below the home folder.
    const auto inHome = mac.folder.string().substr(home.size());
    struct Case {
        std::string value;
        std::optional<std::string> folder;
    };
    // An empty `folder` means refusal. "a/../a" would resolve to a good folder and is refused all
    // the same, because "." and ".." parts are turned down by spelling. The cache itself is
    // refused since the folder must lie strictly inside, and a file is refused whether named
    // directly or through a link.
    const Case cases[] = {
        {mac.folder.string(), mac.folder.string()},
        {"~" + inHome, mac.folder.string()},
        {(mac.folder / "a" / "b").string(), (mac.folder / "a" / "b").string()},
        {(mac.folder / "a" / ".." / "a").string(), std::nullopt},
        {(mac.folder / "a" / "." / "b").string(), std::nullopt},
        {(mac.folder / "a" / ".." / ".." / "..").string(), std::nullopt},
        {(mac.folder / "out").string(), std::nullopt},
        {(mac.folder / "missing").string(), std::nullopt},
        {(mac.folder / "file").string(), std::nullopt},
        {(mac.folder / "to-file").string(), std::nullopt},
        {cache.string(), std::nullopt},
        {"relative/path", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto folder = Environments::rootsFolder(c.value, Environments::fixtureCache());
        if (c.folder) {
            EXPECT_EQ(folder, ItemPath(*c.folder)) << c.value;
        } else {
            EXPECT_FALSE(folder) << c.value;
        }
    }
}

TEST(Environments, SaysWhyARootsFolderCannotBeFollowedBeforeAnythingIsMade)
{
    const CachedMac mac;
    const testsupport::TempFolder outside;
    std::ofstream(mac.folder / "file") << "no Mac";
    struct Case {
        std::vector<std::string> arguments;
        bool allowTests;
        bool refused;
    };
    // The folder outside the cache appears twice: refused when tests are allowed, and no problem
    // when they are not, because the switch then has no effect. Without "--roots" there is nothing
    // to refuse.
    const Case cases[] = {
        {{"--roots", mac.folder.string()}, true, false},
        {{"--roots", outside.path().string()}, true, true},
        {{"--roots", (mac.folder / "missing").string()}, true, true},
        {{"--roots", (mac.folder / "file").string()}, true, true},
        {{"--roots", "relative"}, true, true},
        {{"--roots", outside.path().string()}, false, false},
        {{"--now", "5"}, true, false},
    };
    for (const auto& c : cases) {
        const auto problem = Environments::rootsProblem(commandLine(c.arguments), c.allowTests);
        EXPECT_EQ(problem.has_value(), c.refused) << c.arguments.back();
        if (problem) {
            // The message has to name the cache folder, so that the reader learns where a
            // "--roots" folder may lie.
            EXPECT_NE(problem->find(Environments::fixtureCache().string()), std::string::npos) << *problem;
        }
    }
}

TEST(EnvironmentsDeathTest, ARootsFolderOutsideTheCacheStopsBeforeAnythingIsMade)
{
    // In this style the child process runs the test program anew instead of going on from a bare
    // fork, which is the dependable way when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const CachedMac mac;
    const testsupport::TempFolder outside;
    fs::create_directories(mac.folder / "a");
    fs::create_directory_symlink(outside.path(), mac.folder / "link");
    // The first value climbs from "a" to the Mac folder, then to "runs", then to the cache itself.
    // The second leaves the cache through the link.
    const std::string values[] = {(mac.folder / "a" / ".." / ".." / "..").string(), (mac.folder / "link").string()};
    for (const auto& value : values) {
        EXPECT_DEATH(Environments::make(commandLine({"--roots", value}), true, "com.example.app", false),
                     "--roots .* names no folder inside");
        EXPECT_TRUE(fs::is_empty(outside.path())) << value;
        // Only the two entries made above may be there: the refusal has to come before the first
        // folder of a Mac is created.
        EXPECT_EQ(testsupport::namesIn(mac.folder), (std::vector<std::string>{"a", "link"}));
    }
}

TEST(Environments, OnlyVolumesMountedBelowVolumesCount)
{
    // The second field is the mount point. "/System/Volumes/Data" contains "/Volumes/" but does
    // not start with it, "/Volumes/" alone names no volume, and "broken" has no second field. The
    // table writes a space as the octal escape \040, which must come back as a space in "Two
    // Words".
    const std::string mounts = "/dev/sda1 / ext4 rw 0 0\n"
                               "/dev/sdb1 /Volumes/Backup ext4 rw 0 0\n"
                               "/dev/sdc1 /System/Volumes/Data apfs rw 0 0\n"
                               "/dev/sdd1 /Volumes/Two\\040Words vfat rw 0 0\n"
                               "tmpfs /Volumes/ tmpfs rw 0 0\n"
                               "broken\n";
    EXPECT_EQ(Environments::volumesIn(mounts), (std::vector<std::string>{"/Volumes/Backup", "/Volumes/Two Words"}));
    EXPECT_TRUE(Environments::volumesIn("").empty());
}

TEST(Environments, AFixedClockIsAWholeFiniteNumber)
{
    // A space before or after the number refuses it, as the whole text must be read. "inf" and
    // "nan" are refused as not finite. "1e-400" is too small for a double and counts as 0, and the
    // hexadecimal "0x1p4" is 1 times 2 to the 4th, 16.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1.5e9", 1.5e9},      {"0", 0.0},           {"-12.25", -12.25},   {"abc", std::nullopt},
        {"", std::nullopt},    {" 1", std::nullopt}, {"1 ", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1e-400", 0.0},      {"0x1p4", 16.0},
    };
    for (const auto& [text, seconds] : cases) {
        const auto date = Environments::fixedNow(text);
        EXPECT_EQ(date.has_value(), seconds.has_value()) << text;
        if (date && seconds) {
            EXPECT_EQ(date->secondsSince1970, *seconds) << text;
        }
    }
}

TEST(Environments, TheAdministratorTrashTakesOnlyWhatTheSafetyRulesAllow)
{
    // The home folder is fixed as "/Users/me", so the answers do not depend on who runs the test.
    const Roots roots = Roots::live("/Users/me", "/private/var/folders/xy/T", {});
    const auto allows = Environments::rootTrashAllows(roots);
    // The same cache path is allowed below "/Users/me" and refused below "/Users/other".
    // "/Library" itself is refused although an item deep inside it is allowed, and a path with a
    // ".." part is refused even though it stays inside the user's Library.
    const std::pair<const char*, bool> cases[] = {
        {"/Library/LaunchDaemons/com.example.tool.plist", true},
        {"/Users/me/Library/Caches/com.example.tool", true},
        {"/Applications/Tool.app", true},
        {"/System/Library/CoreServices/Finder.app", false},
        {"/Users/me/Documents/letter.txt", false},
        {"/Users/other/Library/Caches/com.example.tool", false},
        {"/Library", false},
        {"/Users/me/Library/Caches/../Preferences", false},
    };
    for (const auto& [path, allowed] : cases)
        EXPECT_EQ(allows(ItemPath(path)), allowed) << path;
}

TEST(Environments, TheLiveUpdateDoorPassesTheOpenersAnswerOn)
{
    const testsupport::TempFolder temp;
    // This bundle has a Contents folder but neither an Info.plist nor a program, so there is
    // nothing to start.
    fs::create_directories(temp.path() / "Empty.app/Contents");
    const fs::path program = temp.path() / "Starts.app/Contents/MacOS/Starts";
    fs::create_directories(program.parent_path());
    std::ofstream(temp.path() / "Starts.app/Contents/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>com.example.starts</string>"
           "<key>CFBundleExecutable</key><string>Starts</string></dict></plist>\n";
    // A real system program stands in for the app's own: it starts and ends at once, so nothing is
    // left running.
    fs::copy_file("/bin/true", program);
    const Places::Parts env = Environments::live("com.example.uninstall");
    ASSERT_TRUE(env.updateDoor);
    EXPECT_FALSE(env.updateDoor->open(platform::URL::fileURL((temp.path() / "Empty.app").string()), {}))
        << "a bundle without a program of its own opens nothing";
    EXPECT_TRUE(env.updateDoor->open(platform::URL::fileURL((temp.path() / "Starts.app").string()), {}));
}

// An update that opens its app to finish says that it opened only when the app's own program started:
// Quill's login item, running from inside the bundle, is not Quill.
TEST(Environments, AnUpdateThatOpensTheAppSaysWhetherTheAppsOwnProgramStarted)
{
    const testsupport::TempFolder temp;
    const fs::path bundle = temp.path() / "Quill.app";
    const fs::path program = bundle / "Contents/MacOS/Quill";
    // The helper is an app nested inside Quill.app, so a check that only asks whether some process
    // runs inside the bundle would take it for Quill.
    const fs::path helper = bundle / "Contents/Library/LoginItems/QuillHelper.app/Contents/MacOS/QuillHelper";
    fs::create_directories(program.parent_path());
    fs::create_directories(helper.parent_path());
    std::ofstream(bundle / "Contents/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>com.example.quill</string>"
           "<key>CFBundleExecutable</key><string>Quill</string></dict></plist>\n";
    fs::copy_file("/bin/true", program);
    // Takes the execute permission away, so that the first update run finds a program that is
    // there but cannot start.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
    fs::copy_file("/bin/sleep", helper);
    const auto helperRuns = [&] {
        return std::ranges::count(platform::process::runningPrograms(), helper.string(),
                                  &platform::process::RunningProgram::path) == 1;
    };
    // The helper is a copy of `sleep` and gets 600 seconds, long enough to be running during both
    // update runs below.
    ASSERT_TRUE(platform::process::startDetached(helper.string(), {"600"}));
    // Used as a guard, not as an owner: the deleter frees nothing and kills each process that runs
    // from the helper's path. It also acts when an ASSERT leaves the test early, and as it is
    // declared after `temp`, it runs before the folder is removed.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> ending(&helper, [](const fs::path* started) {
        for (const auto& running : platform::process::runningPrograms())
            if (running.path == started->string())
                ::kill(running.pid, SIGKILL);
    });
    // The helper may not be listed right after the start, so this waits up to 500 times 10 ms, 5
    // seconds, and the ASSERT below settles it.
    for (int round = 0; round < 500 && !helperRuns(); ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(helperRuns());

    const Places::Parts env = Environments::live("com.example.uninstall");
    ASSERT_TRUE(env.updateDoor);
    UpdateFinding finding;
    finding.app.path = ItemPath(bundle.string());
    finding.route = UpdateRoute::OpenApp{};
    // Runs the update for this one finding through the live door and gives the step it ended in;
    // the progress callback is not needed here.
    const auto step = [&] {
        return UpdateRun::run({finding}, *env.updateDoor, [](const ItemPath&, const UpdateStep&) {}).at(0).step;
    };
    EXPECT_EQ(step(), UpdateStep(UpdateSteps::Failed{UpdateFailures::NotOpened{UpdateFinding::Note::openApp}}))
        << "Quill's program cannot start";
    // Only the permission changes between the two runs, so the different outcome comes from the
    // program being able to start.
    fs::permissions(program, fs::perms::owner_all);
    EXPECT_EQ(step(), UpdateStep(UpdateSteps::Opened{UpdateFinding::Note::openApp}));
    // The helper was there through both runs: it did not make the first one count as opened, and
    // neither run ended it.
    EXPECT_TRUE(helperRuns());
}
