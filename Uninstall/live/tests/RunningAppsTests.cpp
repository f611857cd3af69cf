// The live open-app checks over real processes running from inside app bundles on the disk.

#include "Uninstall/live/RunningApps.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

/// An app bundle on the disk whose program is a copy of sleep, started and reaped by the test.
struct SleepingApp {
    ItemPath bundle;
    // Set back to zero once ended() has reaped the process, so that the destructor neither signals
    // nor waits for a number the system may since have given to another process.
    pid_t pid = 0;

    SleepingApp(const testsupport::TempFolder& temp, std::string_view name, std::string_view id)
        : bundle(ItemPath(temp.string()).appending(std::string(name) + ".app"))
    {
        const fs::path contents = fs::path(bundle.string()) / "Contents";
        fs::create_directories(contents / "MacOS");
        // The identifier written here is what lets a test ask for the app by identifier alone,
        // with no path given.
        std::ofstream(contents / "Info.plist")
            << ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>CFBundleIdentifier</key><string>" +
                std::string(id) + "</string></dict></plist>\n");
        const fs::path program = contents / "MacOS" / "sleeper";
        // A copy and not a link: the system reports the file a link leads to, which would place
        // the running program in /bin, outside the bundle.
        fs::copy_file("/bin/sleep", program);
        char* const argv[] = {const_cast<char*>("sleeper"), const_cast<char*>("60"), nullptr};
        // The argument makes sleep end by itself after a minute, should the destructor never run.
        EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    }
    ~SleepingApp()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    /// Waits a bounded time for the process to end; true when it did.
    bool ended()
    {
        // At most 500 looks 10 ms apart, about five seconds. With WNOHANG, waitpid returns 0 while
        // the process still runs, so one that was not ended gives false instead of hanging the
        // test.
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

} // namespace

TEST(RunningApps, AnAppIsTheOutermostBundleOnTheProgramsPath)
{
    // Odd.APP shows that the ending counts in capitals too and that the path keeps its spelling.
    // In /opt/app the folder is named app without a dot, so it is no bundle.
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"/Applications/Tool.app/Contents/MacOS/Tool", "/Applications/Tool.app"},
        {"/Applications/Tool.app/Contents/Helpers/Helper.app/Contents/MacOS/H", "/Applications/Tool.app"},
        {"/Users/me/Apps/Odd.APP/Contents/MacOS/odd", "/Users/me/Apps/Odd.APP"},
        {"/usr/bin/sleep", std::nullopt},
        {"/opt/app/bin/tool", std::nullopt},
    };
    for (const auto& [program, bundle] : cases) {
        const auto top = RunningApps::topBundle(ItemPath(program));
        EXPECT_EQ(top, bundle ? std::optional(ItemPath(*bundle)) : std::nullopt) << program;
    }
}

TEST(RunningApps, FindsAndEndsAnAppByItsPathOrItsIdentifiers)
{
    const testsupport::TempFolder temp;
    SleepingApp byPath(temp, "Tool", "com.example.tool");
    SleepingApp byID(temp, "Other", "com.example.other");
    // False lets the checks look at the real processes; the death test below passes true.
    const RunningApps running(Processes(), false);

    const auto open = running.openApps();
    EXPECT_TRUE(open.contains(byPath.bundle));
    EXPECT_TRUE(open.contains(byID.bundle));
    EXPECT_TRUE(running.isOpen({.name = "Tool", .path = byPath.bundle, .ids = {}}));
    // One identifier of the list is enough: the first belongs to no open app, the second to Other.
    EXPECT_TRUE(
        running.isOpen({.name = "Other", .path = std::nullopt, .ids = {"com.example.none", "com.example.other"}}));
    EXPECT_FALSE(running.isOpen({.name = "None", .path = std::nullopt, .ids = {"com.example.none"}}));
    EXPECT_FALSE(running.isOpen({.name = "Nothing", .path = std::nullopt, .ids = {}}));
    EXPECT_FALSE(running.isOpen({.name = "Else", .path = ItemPath(temp.string()).appending("Else.app"), .ids = {}}));
    // Over a Mac folder only a path counts.
    EXPECT_FALSE(running.isOpenByPath({.name = "Other", .path = std::nullopt, .ids = {"com.example.other"}}));
    // Asked to close with identifiers only, closeByPath finds nothing to end. The check after it
    // goes by the path, and so shows that Other still runs.
    running.closeByPath({.name = "Other", .path = std::nullopt, .ids = {"com.example.other"}}, true);
    EXPECT_TRUE(running.isOpen({.name = "Other", .path = byID.bundle, .ids = {}}));

    // Only Other carries this identifier, so Tool has to be open still once Other has ended.
    running.close({.name = "Other", .path = std::nullopt, .ids = {"com.example.other"}}, false);
    EXPECT_TRUE(byID.ended());
    EXPECT_TRUE(running.isOpen({.name = "Tool", .path = byPath.bundle, .ids = {}}));
    running.close({.name = "Tool", .path = byPath.bundle, .ids = {}}, true);
    EXPECT_TRUE(byPath.ended());
    // Asked after ended() has reaped the process, so no trace of it is left among the system's
    // processes.
    EXPECT_FALSE(running.isOpen({.name = "Tool", .path = byPath.bundle, .ids = {}}));
}

TEST(RunningAppsDeathTest, UnderTheTestHostNothingIsLookedAt)
{
    // In this style the death test starts the test program anew for each statement instead of
    // going on in a bare fork, which is unreliable when other threads run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const RunningApps running(Processes(), true);
    EXPECT_DEATH(running.openApps(), "under the test host");
    EXPECT_DEATH(running.isOpen({.name = "Tool", .path = ItemPath("/Applications/Tool.app"), .ids = {}}),
                 "under the test host");
    EXPECT_DEATH(running.close({.name = "Tool", .path = std::nullopt, .ids = {"com.example.tool"}}, true),
                 "under the test host");
}
