/*
 * Runs real shell scripts through the tool runner and checks what comes back: the exit status with
 * the output, or nothing when the tool could not start or ran past its limit. The tests on
 * stopping and limits also measure time, to tell a quick end on SIGTERM from one that needed
 * SIGKILL after the grace. A handle passed into the run gives its pid and can stop it, and /proc
 * then shows whether anything of its process group is still alive.
 */
#include "bindings/process/Tool.h"

#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

using namespace uninstall;
using namespace std::chrono_literals;

namespace {

// The limit is in seconds. A caller that passes `running` can stop the tool from outside or read
// its pid once the run is over.
std::optional<Tool::Result> runShell(const std::string& script, double limit = 10, Tool::Running* running = nullptr)
{
    return Tool::run("/bin/sh", {"-c", script}, limit, {.running = running});
}

/// The processes of a group that have not ended (zombies, ended but not yet reaped by whoever
/// inherited them, count as ended).
std::vector<int> liveMembersOf(int group)
{
    std::vector<int> members;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the folders with all-digit names in /proc stand for processes.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Read without streams: a process may end while it is read, which fails the read.
        std::string text(512, '\0');
        std::FILE* stat = std::fopen((entry.path() / "stat").c_str(), "r");
        if (!stat)
            continue;
        text.resize(std::fread(text.data(), 1, text.size(), stat));
        std::fclose(stat);
        // The command's name stands in parentheses and may hold spaces and parentheses itself, so
        // the fields are read from behind the last one: "12 (a) b) S 1 12" leaves "S 1 12", which
        // is state, parent and group.
        const auto close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        char state = 0;
        int parent = 0, processGroup = 0;
        fields >> state >> parent >> processGroup;
        if (processGroup == group && state != 'Z' && state != 'X')
            members.push_back(std::stoi(name));
    }
    return members;
}

// The steady clock does not jump when the system's time is set, so the bounds on durations hold.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(Tool, CollectsBothStreamsAsOneText)
{
    EXPECT_EQ(runShell("echo e >&2"), (Tool::Result{0, "e\n"}));
    EXPECT_EQ(runShell("true"), (Tool::Result{0, ""}));
    // The order of writing is kept across the two streams, and a status other than zero still
    // comes with its output.
    EXPECT_EQ(runShell("printf a; printf b >&2; printf c; exit 3"), (Tool::Result{3, "abc"}));
    // Invalid UTF-8 is replaced, not dropped.
    EXPECT_EQ(runShell("printf 'x\\377y'"), (Tool::Result{0, "x\xEF\xBF\xBDy"}));
}

TEST(Tool, DrainsOutputWhileTheToolRuns)
{
    // Far more than a pipe holds: a tool that waited for its reader would never end.
    const auto result = runShell("head -c 3000000 /dev/zero | tr '\\0' a");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output.size(), 3'000'000u);
    EXPECT_EQ(result->output.find_first_not_of('a'), std::string::npos);
}

TEST(Tool, PutsOverridesOverTheInheritedEnvironment)
{
    // Set in the test's own process, which the tool inherits from: one value is overridden, one is
    // added by the options and one must pass through untouched.
    const testsupport::ScopedEnvironment environment{{"TOOL_TEST_INHERITED", "old"}, {"TOOL_TEST_KEPT", "kept"}};
    const auto result = Tool::run("/bin/sh", {"-c", "echo \"$TOOL_TEST_INHERITED $TOOL_TEST_NEW $TOOL_TEST_KEPT\""}, 10,
                                  {.environment = {{"TOOL_TEST_INHERITED", "new"}, {"TOOL_TEST_NEW", "added"}}});
    EXPECT_EQ(result, (Tool::Result{0, "new added kept\n"}));
}

TEST(Tool, AToolThatCannotStartGivesNothing)
{
    EXPECT_EQ(Tool::run("/nonexistent/tool", {}, 10, {}), std::nullopt);
    // Unlike the missing path above, this file exists, but it holds plain text and cannot be run
    // as a program.
    const testsupport::TempFolder folder;
    EXPECT_EQ(Tool::run(folder.write("not-a-program", "text").string(), {}, 10, {}), std::nullopt);
}

TEST(Tool, AToolPastItsLimitIsKilledWithWhatItStarted)
{
    Tool::Running running;
    const auto start = std::chrono::steady_clock::now();
    // The shell and its sleep both ignore SIGTERM: only SIGKILL after the grace ends them.
    const auto result = runShell("trap \"\" TERM; sleep 30", 0.5, &running);
    const double took = secondsSince(start);
    EXPECT_EQ(result, std::nullopt);
    // The run takes the limit and then the whole grace, as SIGTERM does nothing here; a tenth of a
    // second is allowed for timing.
    EXPECT_GE(took, 0.5 + Tool::grace - 0.1);
    EXPECT_LT(took, 10);
    ASSERT_TRUE(running.pid());
    // Nothing of the tool's group outlives the run: neither the shell nor the sleep it started.
    for (int tries = 0; tries < 100 && !liveMembersOf(*running.pid()).empty(); ++tries)
        std::this_thread::sleep_for(10ms);
    // The tool's pid is also the number of its process group. The loop above waits up to about a
    // second, 100 times 10 ms, for the killed processes to disappear.
    EXPECT_EQ(liveMembersOf(*running.pid()), std::vector<int>{});
}

TEST(Tool, AToolThatEndsOnSigtermEndsWithinItsGrace)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runShell("sleep 30", 0.3), std::nullopt);
    // The time measured includes the 0.3 seconds of the limit, so waiting out the full grace would
    // fail this.
    EXPECT_LT(secondsSince(start), Tool::grace);
}

TEST(Tool, AStopBeforeTheLaunchEndsTheToolRightAfterIt)
{
    Tool::Running running;
    // There is no process yet; the handle has to remember the stop until the launch.
    running.stop();
    const auto start = std::chrono::steady_clock::now();
    // A stopped run still gives a result, with the signal's number as its status, while a run past
    // its limit gives nothing.
    EXPECT_EQ(runShell("sleep 30", 20, &running), (Tool::Result{SIGTERM, ""}));
    EXPECT_LT(secondsSince(start), 5);
    EXPECT_TRUE(running.stopped());
}

TEST(Tool, AStopThroughTheTokenEndsTheRunWithWhatWasWritten)
{
    std::stop_source source;
    // The wait gives the shell time to write its line before the stop comes. The thread joins by
    // itself when the test ends.
    std::jthread stopper([&source] {
        std::this_thread::sleep_for(300ms);
        source.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    const auto result = Tool::run("/bin/sh", {"-c", "echo started; sleep 30"}, 20, {.stop = source.get_token()});
    EXPECT_EQ(result, (Tool::Result{SIGTERM, "started\n"}));
    EXPECT_LT(secondsSince(start), 5);
}

TEST(Tool, ALimitOfZeroGivesNothingForAToolStillRunning) { EXPECT_EQ(runShell("sleep 5", 0), std::nullopt); }
