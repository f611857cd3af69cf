#include "testsupport/StoppedWriter.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

StoppedWriter::StoppedWriter(std::uint64_t bytes, const std::function<void()>& work)
{
    child_ = ::fork();
    if (child_ < 0)
        return;
    if (child_ == 0) {
        // A write is cut short at the file size limit, and the next one is refused with SIGXFSZ; the
        // child stops there.
        std::signal(SIGXFSZ, [](int) { ::raise(SIGSTOP); });
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        work();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child_, &status, WUNTRACED) != child_) {
        child_ = -1;
        return;
    }
    stopped_ = WIFSTOPPED(status);
    if (!stopped_)
        child_ = -1;
}

StoppedWriter::~StoppedWriter() { kill(); }

bool StoppedWriter::kill()
{
    if (child_ < 0)
        return false;
    ::kill(child_, SIGKILL);
    int status = 0;
    const bool gone = ::waitpid(child_, &status, 0) == child_;
    child_ = -1;
    stopped_ = false;
    return gone && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace testsupport
