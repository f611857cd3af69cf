#include "testsupport/KillAtStep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

/// Waits up to 2 s until this thread is the process's only one: enough for the background jobs of
/// earlier work to end their threads, while a thread the test keeps (a local server waiting for its
/// next connection) only costs the wait.
void waitForOneThread()
{
    for (int i = 0; i < 200; ++i) {
        std::size_t threads = 0;
        std::error_code failed;
        for (std::filesystem::directory_iterator task("/proc/self/task", failed), end; task != end;
             task.increment(failed))
            ++threads;
        if (threads <= 1)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

void Steps::step() const
{
    const char mark = 's';
    if (::write(tell_, &mark, 1) != 1)
        ::_exit(3);
    char answer = 0;
    if (::read(wait_, &answer, 1) != 1)
        ::_exit(4);
}

bool killedAt(int k, const std::function<void(const Steps&)>& work)
{
    int tell[2];
    int wait[2];
    if (::pipe(tell) != 0 || ::pipe(wait) != 0)
        return false;
    waitForOneThread();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(tell[0]);
        ::close(wait[1]);
        const Steps steps(tell[1], wait[0]);
        work(steps);
        ::_exit(0);
    }
    ::close(tell[1]);
    ::close(wait[0]);
    bool killed = false;
    for (int step = 0;; ++step) {
        char mark = 0;
        if (::read(tell[0], &mark, 1) != 1)
            break;
        if (step == k) {
            ::kill(child, SIGKILL);
            killed = true;
            break;
        }
        const char go = 'g';
        if (::write(wait[1], &go, 1) != 1)
            break;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(tell[0]);
    ::close(wait[1]);
    EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "the child failed at step " << k;
    return killed;
}

} // namespace testsupport
