#include "testsupport/KillAtStep.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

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
