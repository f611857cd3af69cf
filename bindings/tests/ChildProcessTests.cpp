/*
 * Starts real system programs, many of them short shell scripts, and checks the output, exit
 * states, signals and deadlines that come back. Tests that need the finished result alone go
 * through `run`; those that act while the child lives go through `start` and then write, read,
 * signal and wait themselves. Tests that end a sleeping child by a signal put a ten-second limit
 * on the wait, so a signal that does not arrive gives a failed expectation and not a hang.
 */
#include "bindings/process/ChildProcess.h"

#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

using namespace uninstall;
using Stream = ChildProcess::Stream;

namespace {

std::string text(const platform::Bytes& bytes) { return platform::textOf(bytes); }

// A failed start is recorded against the test, which then goes on with an empty result; the
// expectations that follow still run and may fail as well.
ChildProcess::Finished runOrFail(const ChildProcess::Launch& launch)
{
    auto finished = ChildProcess::run(launch);
    if (!finished)
        ADD_FAILURE() << "could not start " << launch.executable << ": " << finished.error().description;
    return finished ? std::move(finished).value() : ChildProcess::Finished{};
}

// Throws when the start fails, which ends the test as failed, so callers can use the child without
// checking it.
ChildProcess startOrFail(const ChildProcess::Launch& launch)
{
    auto started = ChildProcess::start(launch);
    if (!started)
        throw std::runtime_error("could not start " + launch.executable + ": " + started.error().description);
    return std::move(started).value();
}

// Both output streams are piped unless told otherwise; standard input stays at the default of
// `Launch`.
ChildProcess::Launch shell(std::string script, Stream output = Stream::pipe, Stream error = Stream::pipe)
{
    return {.executable = "/bin/sh", .arguments = {"-c", std::move(script)}, .output = output, .error = error};
}

} // namespace

TEST(ChildProcess, PassesArgumentsUnchangedWithoutAShell)
{
    // printf repeats its format for each argument left over, so each of the six values comes back
    // closed by its own "|". The empty one shows as "||", and a shell would have split, expanded
    // or run the others.
    const auto finished = runOrFail({.executable = "/usr/bin/printf",
                                     .arguments = {"%s|", "a b", "$HOME", "; touch x", "*", "", "`id`"},
                                     .output = Stream::pipe});
    EXPECT_EQ(text(finished.output), "a b|$HOME|; touch x|*||`id`|");
    EXPECT_EQ(finished.exit, (ChildProcess::Exit{.code = 0, .signal = 0}));
}

TEST(ChildProcess, AnExecutableThatCannotRunIsAStartError)
{
    // Four ways to fail: no such file, a file that is not executable, a folder, and a bare name,
    // which is not searched for in PATH although printf itself is installed.
    for (const char* executable : {"/nonexistent/tool", "/etc/hostname", "/tmp", "printf"}) {
        const auto started = ChildProcess::start({.executable = executable});
        ASSERT_FALSE(started) << executable;
        EXPECT_NE(started.error().code, 0) << executable;
        EXPECT_FALSE(started.error().description.empty()) << executable;
    }
    EXPECT_EQ(ChildProcess::start({.executable = "/nonexistent/tool"}).error().code, ENOENT);
}

TEST(ChildProcess, TellsAnExitCodeFromASignal)
{
    EXPECT_EQ(runOrFail(shell("exit 7")).exit, (ChildProcess::Exit{.code = 7, .signal = 0}));
    // `$$` is the shell's own pid, so the shell dies of the signal and never reaches an exit code.
    const auto killed = runOrFail(shell("kill -TERM $$"));
    EXPECT_EQ(killed.exit, (ChildProcess::Exit{.code = 0, .signal = SIGTERM}));
    // The status of a killed child is the signal's bare number, 15 here, not the 128 + 15 = 143 a
    // shell would report.
    EXPECT_EQ(killed.exit.status(), SIGTERM);
}

TEST(ChildProcess, MergedErrorArrivesInTheOrderWritten)
{
    // The digits alternate between the two streams. Through two separate pipes they would arrive
    // as "13" and "24" with their order lost; sharing one pipe keeps it.
    const auto finished =
        runOrFail(shell("printf 1; printf 2 >&2; printf 3; printf 4 >&2", Stream::pipe, Stream::toOutput));
    EXPECT_EQ(text(finished.output), "1234");
    EXPECT_TRUE(finished.error.empty());
}

TEST(ChildProcess, DrainsBothPipesSoNeitherStallsTheChild)
{
    // Far more than a pipe holds, to standard error first: reading standard output alone would hang.
    const auto finished = runOrFail(shell("head -c 3000000 /dev/zero >&2; head -c 2000000 /dev/zero; echo done >&2"));
    EXPECT_EQ(finished.output.size(), 2'000'000u);
    // 3,000,000 zero bytes and the five of "done" with its newline. The echo runs after both bulk
    // writes, so its presence shows that the child got through them.
    EXPECT_EQ(finished.error.size(), 3'000'005u);
    EXPECT_EQ(finished.exit.code, 0);
}

TEST(ChildProcess, NullStreamsGiveAndTakeNothing)
{
    // cat copies until its input ends, so it can exit here because the null device is at its end
    // from the start.
    const auto finished =
        runOrFail({.executable = "/bin/cat", .input = Stream::null, .output = Stream::null, .error = Stream::null});
    EXPECT_EQ(finished.exit.code, 0);
    EXPECT_TRUE(finished.output.empty());
    // Output to the null device: nothing is piped, so reading ends at once.
    auto child = startOrFail(shell("printf ignored", Stream::null, Stream::null));
    ChildProcess::Output output;
    EXPECT_TRUE(child.read(output));
    EXPECT_EQ(child.wait().code, 0);
}

TEST(ChildProcess, WritesInputAndSurvivesAChildThatStoppedReading)
{
    auto cat = startOrFail({.executable = "/bin/cat", .input = Stream::pipe, .output = Stream::pipe});
    EXPECT_TRUE(cat.write(platform::bytesOf("hello\n")));
    // cat ends when its input does. Were the pipe left open, the read below, which has no
    // deadline, would wait for ever.
    cat.closeInput();
    ChildProcess::Output output;
    EXPECT_TRUE(cat.read(output));
    EXPECT_EQ(text(output.output), "hello\n");
    EXPECT_EQ(cat.wait().code, 0);

    // Writing into a pipe nobody reads would raise SIGPIPE and end this test program.
    auto gone = startOrFail({.executable = "/bin/true", .input = Stream::pipe});
    // Waiting first makes sure the reader is gone before the write, so the failure does not depend
    // on which of the two is quicker.
    EXPECT_EQ(gone.wait().code, 0);
    EXPECT_FALSE(gone.write(platform::Bytes(1 << 20, 'x')));
    // A SIGPIPE held back during the write must not be left pending either, or it would strike as
    // soon as the signal is unblocked.
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    EXPECT_FALSE(ChildProcess::start({.executable = "/bin/true"}).value().write(platform::bytesOf("no pipe")));
}

TEST(ChildProcess, OverridesReplaceOrAddVariablesAndTheRestIsInherited)
{
    const auto home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const auto finished = runOrFail({.executable = "/usr/bin/env",
                                     .environment = {{"PATH", "/nowhere"}, {"UNINSTALL_ADDED", "a=b c"}},
                                     .output = Stream::pipe});
    // The newline in front lets the first variable be matched like the rest, as a whole line from
    // its start.
    const std::string output = "\n" + text(finished.output);
    EXPECT_NE(output.find("\nPATH=/nowhere\n"), std::string::npos);
    // The first and last match being the same means PATH occurs once: the override replaces the
    // inherited value and does not stand beside it.
    EXPECT_EQ(output.find("\nPATH="), output.rfind("\nPATH=")) << "PATH once";
    EXPECT_NE(output.find("\nUNINSTALL_ADDED=a=b c\n"), std::string::npos);
    EXPECT_NE(output.find("\nHOME=" + std::string(home) + "\n"), std::string::npos);
}

TEST(ChildProcess, DeadlinesEndTheWaitNotTheChild)
{
    // `exec` turns the shell into the sleep, so the SIGKILL below hits the process that holds the
    // pipes and no grandchild is left behind.
    auto child = startOrFail(shell("printf early; exec sleep 30"));
    ChildProcess::Output output;
    // False tells that the time ran out before the output ended; what arrived until then is kept.
    EXPECT_FALSE(child.read(output, ChildProcess::Clock::now() + std::chrono::milliseconds(200)));
    EXPECT_EQ(text(output.output), "early");
    EXPECT_EQ(child.wait(ChildProcess::Clock::now() + std::chrono::milliseconds(50)), std::nullopt);
    EXPECT_EQ(child.ended(), std::nullopt);

    EXPECT_TRUE(child.signal(SIGKILL));
    const auto exit = child.wait(ChildProcess::Clock::now() + std::chrono::seconds(10));
    EXPECT_EQ(exit, (ChildProcess::Exit{.code = 0, .signal = SIGKILL}));
    // The exit is remembered: a process can be reaped just once, so a second wait has to answer
    // from the first.
    EXPECT_EQ(child.wait(), exit);
    EXPECT_FALSE(child.signal(SIGTERM)) << "a child waited for is signalled no more";
}

TEST(ChildProcess, AChildStartsWithNoSignalBlockedOrIgnored)
{
    // The starting thread blocks SIGTERM and the program ignores SIGINT; neither may reach the child.
    sigset_t term, previous;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, &previous);
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &saved);
    // Both children must start between setting and restoring the signal states, since a new
    // process inherits the blocked mask and the ignored signals of the one starting it.
    auto terminated = startOrFail({.executable = "/bin/sleep", .arguments = {"30"}});
    auto interrupted = startOrFail({.executable = "/bin/sleep", .arguments = {"30"}});
    sigaction(SIGINT, &saved, nullptr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    terminated.signal(SIGTERM);
    interrupted.signal(SIGINT);
    // A wait that runs out becomes a default exit, whose signal differs from SIGTERM, so the
    // expectation fails without reading an empty optional.
    EXPECT_EQ(
        terminated.wait(ChildProcess::Clock::now() + std::chrono::seconds(10)).value_or(ChildProcess::Exit{}).signal,
        SIGTERM);
    EXPECT_EQ(
        interrupted.wait(ChildProcess::Clock::now() + std::chrono::seconds(10)).value_or(ChildProcess::Exit{}).signal,
        SIGINT);
    // Ends a child that its first signal did not, so that no sleep runs on after a failed
    // expectation.
    terminated.signal(SIGKILL);
    interrupted.signal(SIGKILL);
}

TEST(ChildProcess, AValueLeftUnwaitedReapsItsChild)
{
    int pid = 0;
    {
        auto child = startOrFail(shell("exit 0", Stream::null, Stream::null));
        pid = child.pid();
        ChildProcess moved = std::move(child);
        EXPECT_EQ(moved.pid(), pid);
        // The moved-from value gives up the pid, so that of the two values one alone answers for
        // the child.
        EXPECT_EQ(child.pid(), -1);
    }
    // Reaped: the pid no longer names a child of this process.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    // For a child still running waitpid would have given 0, and for one ended but not reaped its
    // pid; ECHILD rules out both.
    EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcess, StartsAFakeToolThatRecordsItsCallsInItsFolder)
{
    testsupport::TempFolder folder;
    const auto killall = testsupport::installFakeTool("killall", folder.path());
    EXPECT_EQ(runOrFail({.executable = killall, .arguments = {"Dock", "a b"}}).exit.code, 0);
    EXPECT_EQ(runOrFail({.executable = killall}).exit.code, 0);
    // Calls are recorded in order, each with its arguments joined by spaces, so "a b" cannot be
    // told from two arguments here. A call without arguments leaves just the name.
    EXPECT_EQ(testsupport::fakeToolCalls(folder.path()), (std::vector<std::string>{"killall Dock a b", "killall"}));
}
