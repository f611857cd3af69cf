/*
 * Runs work in a forked child and ends it with SIGKILL at a chosen point, so that a test can look
 * at what an interrupted run leaves behind. With `killedAt` the work announces its steps through
 * `Steps::step`, and the parent answers each over a second pipe or kills. With
 * `killedBeforeChange` the work needs no such calls: the parent traces its system calls and kills
 * at one that changes the disk. Both count from 0 and give false when the work ended first, so a
 * caller can raise `k` until then. Both first wait for other threads to end, because a fork copies
 * only the calling one.
 */
#include "testsupport/KillAtStep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/ptrace.h>
#include <sys/syscall.h>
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
        // Threads may end during the listing; a failure ends the loop instead of throwing.
        for (std::filesystem::directory_iterator task("/proc/self/task", failed), end; task != end;
             task.increment(failed))
            ++threads;
        if (threads <= 1)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

/// The child's exit status when it may not be traced.
constexpr int untraceable = 97;

// O_RDONLY has no bit of its own, so the flags that write, create or empty a file are looked for
// instead.
bool writes(std::uint64_t flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }

/// Whether the system call about to run changes what lies on the disk.
bool changesDisk(const __ptrace_syscall_info& call)
{
    const auto& args = call.entry.args;
    // The flags are the second argument of `open` but the third of `openat`, after the folder. A
    // write counts whatever its descriptor is, a pipe included, and the syncs count so that a kill
    // can fall between a write and its sync.
    switch (call.entry.nr) {
    case SYS_open:
        return writes(args[1]);
    case SYS_openat:
        return writes(args[2]);
    case SYS_creat:
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_sync_file_range:
    case SYS_ftruncate:
    case SYS_truncate:
    case SYS_fallocate:
    case SYS_copy_file_range:
    case SYS_sendfile:
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_link:
    case SYS_linkat:
    case SYS_symlink:
    case SYS_symlinkat:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_mkdir:
    case SYS_mkdirat:
    case SYS_rmdir:
        return true;
    default:
        return false;
    }
}

} // namespace

// Blocks until the parent answers, so nothing after the call runs before the parent has decided. A
// broken pipe ends the child with status 3 or 4, which the parent reports as a failure.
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
    // `tell` carries marks from child to parent, `wait` the answers back.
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
        // Leaving by `_exit` afterwards skips the exit handlers and buffered output copied from
        // the parent.
        work(steps);
        ::_exit(0);
    }
    ::close(tell[1]);
    ::close(wait[0]);
    // With the parent's copy of the write end closed, the read below sees end of file when the
    // child exits; otherwise it would wait forever.
    bool killed = false;
    for (int step = 0;; ++step) {
        char mark = 0;
        if (::read(tell[0], &mark, 1) != 1)
            break;
        // For `k` 2, steps 0 and 1 are answered and the child dies while waiting at step 2.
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

// Gives nothing when the child could not be started or traced, so that a test can tell this from
// work that ended early. Only the child's first thread is followed; changes made by threads or
// processes it starts are not counted.
std::optional<bool> killedBeforeChange(int k, const std::function<void()>& work)
{
    waitForOneThread();
    const pid_t child = ::fork();
    if (child == 0) {
        // The stop after this lets the parent set its options before any of the work runs.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(untraceable);
        ::raise(SIGSTOP);
        work();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return std::nullopt;
    if (!WIFSTOPPED(status)) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == untraceable) << "the child did not stop to be traced";
        return std::nullopt;
    }
    // A tracer that goes takes its child along.
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return std::nullopt;
    }
    int changes = 0;
    int signal = 0;
    for (;;) {
        // Lets the child run to the next entry to or return from a system call, or to a signal,
        // handing over the signal held back last time.
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, signal) != 0)
            break;
        signal = 0;
        if (::waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status))
            break;
        if (!WIFSTOPPED(status))
            continue;
        // PTRACE_O_TRACESYSGOOD adds 0x80 to stops at system calls, which tells them from a real
        // SIGTRAP.
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            // A signal for the child goes on to it.
            signal = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info call{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) <= 0)
            continue;
        // Returns are skipped, or each call would count twice. At entry the kernel has not yet
        // carried out the call, so with `k` 0 the child dies before its first change. The counter
        // moves only for calls that pass both tests before it.
        if (call.op == PTRACE_SYSCALL_INFO_ENTRY && changesDisk(call) && changes++ == k) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return true;
        }
    }
    // Reached when the child ended by itself or tracing broke off; only a clean exit passes.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed before change " << k;
    return false;
}

} // namespace testsupport
