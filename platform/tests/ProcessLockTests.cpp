/*
 * Runs the lock against real processes: a helper forks a child that takes the lock on a path, and
 * the first test checks from the parent what finding, taking and ending a holder answer while that
 * child lives and after it is gone. The lock file sits in a temporary folder, and the parent waits
 * for the children it ends, so a dead holder is fully gone before the next step. The second test
 * looks only at how lock file paths are formed, with the runtime folder set through the
 * environment.
 */
#include "platform/system/ProcessLock.h"

#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using platform::process::ProcessLock;

namespace {

// A child process that takes the lock, says so through a pipe, and waits to be ended; -1 when it could
// not take it.
pid_t lockingChild(const std::string& path)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The value stays in scope through the endless pause below, so the lock is held until a
        // signal ends the process.
        const auto lock = ProcessLock::take(path);
        const char said = lock ? '1' : '0';
        (void)!::write(pipe[1], &said, 1);
        while (true)
            ::pause();
    }
    ::close(pipe[1]);
    char said = '0';
    // With the parent's write end closed, a child that dies before writing gives end of file, so
    // the read returns 0 instead of blocking.
    const bool heard = ::read(pipe[0], &said, 1) == 1;
    ::close(pipe[0]);
    if (!heard || said != '1') {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

} // namespace

TEST(ProcessLock, OneProcessHoldsItOthersFindAndEndTheHolderAndItsEndFreesIt)
{
    testsupport::TempFolder folder;
    const std::string path = (folder.path() / "watcher.lock").string();
    EXPECT_EQ(ProcessLock::holder(path), std::nullopt) << "no file, no holder";

    const pid_t child = lockingChild(path);
    ASSERT_GT(child, 0);
    EXPECT_FALSE(ProcessLock::take(path).has_value()) << "held by another process";
    EXPECT_EQ(ProcessLock::holder(path), child);

    EXPECT_TRUE(ProcessLock::endHolder(path, 5));
    int status = 0;
    // The child stays a zombie until this wait, and its status shows that SIGTERM was enough to
    // end it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(ProcessLock::holder(path), std::nullopt);

    // A holder killed outright leaves no stale lock behind.
    const pid_t killed = lockingChild(path);
    ASSERT_GT(killed, 0);
    ::kill(killed, SIGKILL);
    ::waitpid(killed, nullptr, 0);
    auto lock = ProcessLock::take(path);
    ASSERT_TRUE(lock.has_value());
    // Held here, another process cannot take it until the value goes.
    EXPECT_EQ(lockingChild(path), -1);
    lock.reset();
    const pid_t after = lockingChild(path);
    ASSERT_GT(after, 0);
    ::kill(after, SIGKILL);
    ::waitpid(after, nullptr, 0);
}

TEST(ProcessLock, NamesOneFilePerProgramAndPlaceInTheRuntimeFolder)
{
    testsupport::TempFolder runtime;
    const testsupport::ScopedEnvironment environment{{"XDG_RUNTIME_DIR", runtime.path().string()}};
    const std::string trash = ProcessLock::fileFor("binsentry", "/home/a/.Trash");
    EXPECT_EQ(trash, ProcessLock::fileFor("binsentry", "/home/a/.Trash"));
    // A search from position 0 backwards can match only at the start, so 0 means the path has this
    // prefix.
    EXPECT_EQ(trash.rfind(runtime.path().string() + "/binsentry-", 0), 0u) << trash;
    EXPECT_NE(trash, ProcessLock::fileFor("binsentry", "/home/b/.Trash"));
    EXPECT_NE(trash, ProcessLock::fileFor("uninstall", "/home/a/.Trash"));
}
