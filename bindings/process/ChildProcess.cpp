/*
 * Starts a child with posix_spawn, its standard streams inherited, discarded or piped, and owns
 * its pid and the parent's pipe ends. start() prepares streams, arguments and environment and
 * moves the pipe ends into the returned object; run() chains start, closeInput, read and wait. The
 * waiting and signalling methods share exit_: once it is set, the stored ending is given again and
 * no signal is sent, since the pid may by then belong to another process. Destroying or
 * overwriting an object waits for a child not yet reaped.
 */
#include "bindings/process/ChildProcess.h"

#include "platform/system/SpawnSetup.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace uninstall {

namespace {

using StartError = ChildProcess::StartError;

StartError startError(int code) { return {code, std::generic_category().message(code)}; }

// Leaves -1 behind, so a second close does nothing and cannot hit a descriptor that has since been
// given the same number.
void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

/// Both ends close on exec, so a pipe never leaks into a child started at the same time on another
/// thread; the child's copy made by dup2 stays open in it.
struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe()
    {
        closeDescriptor(read);
        closeDescriptor(write);
    }
    bool open()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return false;
        read = ends[0];
        write = ends[1];
        return true;
    }
};

/// The environment of the child: this process's, with the overrides put in.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides)
{
    std::vector<std::string> result;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const auto equals = text.find('=');
        // An entry without "=" counts as a name as a whole, because substr then takes all of the
        // text.
        const std::string name(text.substr(0, equals));
        // Overridden names are left out here and added below, so the child does not see the old
        // value beside the new one.
        if (!overrides.contains(name))
            result.emplace_back(text);
    }
    for (const auto& [name, value] : overrides)
        result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the strings, so the vector must stay alive and unchanged until the spawn
// has returned. The closing null marks the end of the list for argv and envp.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (auto& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// A child ended by signal 9 gives code 0 and signal 9, one that exits with 3 gives code 3 and
// signal 0. A code of 0 therefore means success only when the signal is 0 too.
ChildProcess::Exit decode(int status)
{
    if (WIFSIGNALED(status))
        return {.code = 0, .signal = WTERMSIG(status)};
    if (WIFEXITED(status))
        return {.code = WEXITSTATUS(status), .signal = 0};
    return {.code = -1, .signal = 0};
}

/// Reads what is there from one stream; closes it at its end or on an error.
void drain(int& fd, platform::Bytes& into)
{
    std::uint8_t buffer[64 * 1024];
    // One read for each call: poll has reported the stream, so this does not wait, and the other
    // stream gets its turn.
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0)
        into.insert(into.end(), buffer, buffer + count);
    else if (count == 0 || errno != EINTR)
        closeDescriptor(fd);
}

} // namespace

platform::Result<ChildProcess, StartError> ChildProcess::start(const Launch& launch)
{
    // Only standard error can be joined to the output.
    if (launch.input == Stream::toOutput || launch.output == Stream::toOutput)
        return startError(EINVAL);

    Pipe input, output, error;
    if ((launch.input == Stream::pipe && !input.open()) || (launch.output == Stream::pipe && !output.open()) ||
        (launch.error == Stream::pipe && !error.open()))
        return startError(errno);

    platform::process::SpawnSetup setup;
    if (launch.newGroup)
        setup.leadGroup();
    // Adds actions that are carried out in the child, in the order they were added. childEnd is -1
    // for a stream without a pipe and is not used then.
    const auto route = [&](int target, Stream stream, int childEnd) {
        switch (stream) {
        case Stream::inherit:
            break;
        case Stream::null:
            ::posix_spawn_file_actions_addopen(&setup.actions, target, "/dev/null", target == 0 ? O_RDONLY : O_WRONLY,
                                               0);
            break;
        case Stream::pipe:
            ::posix_spawn_file_actions_adddup2(&setup.actions, childEnd, target);
            break;
        case Stream::toOutput:
            // After standard output is in place, whatever it became.
            ::posix_spawn_file_actions_adddup2(&setup.actions, 1, 2);
            break;
        }
    };
    route(0, launch.input, input.read);
    route(1, launch.output, output.write);
    route(2, launch.error, error.write);

    std::vector<std::string> argumentTexts;
    argumentTexts.reserve(launch.arguments.size() + 1);
    argumentTexts.push_back(launch.executable);
    argumentTexts.insert(argumentTexts.end(), launch.arguments.begin(), launch.arguments.end());
    auto argv = pointers(argumentTexts);
    std::vector<std::string> environmentTexts;
    std::vector<char*> envp;
    // Without overrides envp stays empty and the child gets this process's environment as it is.
    if (!launch.environment.empty()) {
        environmentTexts = environmentWith(launch.environment);
        envp = pointers(environmentTexts);
    }

    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, launch.executable.c_str(), &setup.actions, &setup.attributes, argv.data(),
                                     envp.empty() ? environ : envp.data());
    // posix_spawn returns the error number itself instead of setting errno.
    if (failed != 0)
        return startError(failed);

    ChildProcess child;
    child.pid_ = pid;
    // The parent's ends move into the object; the child's ends are closed when the Pipes go out of
    // scope. A write end left open here would keep read() from ever seeing the end of the output.
    child.input_ = std::exchange(input.write, -1);
    child.output_ = std::exchange(output.read, -1);
    child.error_ = std::exchange(error.read, -1);
    return child;
}

platform::Result<ChildProcess::Finished, StartError> ChildProcess::run(const Launch& launch)
{
    auto started = start(launch);
    if (!started)
        return started.error();
    ChildProcess& child = started.value();
    // Closed first, so a child that reads a piped input sees its end instead of waiting for more.
    child.closeInput();
    Output output;
    (void)child.read(output);
    // The wait comes after both streams have been read, because a child stuck on a full pipe would
    // never exit.
    return Finished{child.wait(), std::move(output.output), std::move(output.error)};
}

// The source is left without pid and descriptors, so its destructor has nothing to close or wait
// for.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      input_(std::exchange(other.input_, -1)),
      output_(std::exchange(other.output_, -1)),
      error_(std::exchange(other.error_, -1)),
      exit_(std::exchange(other.exit_, std::nullopt))
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other) {
        // Lets go of the child held so far, which can block until that child ends.
        release();
        pid_ = std::exchange(other.pid_, -1);
        input_ = std::exchange(other.input_, -1);
        output_ = std::exchange(other.output_, -1);
        error_ = std::exchange(other.error_, -1);
        exit_ = std::exchange(other.exit_, std::nullopt);
    }
    return *this;
}

ChildProcess::~ChildProcess() { release(); }

void ChildProcess::release()
{
    // The pipes close before the wait: a child reading its input sees the end, and one writing
    // fails instead of blocking on a full pipe.
    closeDescriptor(input_);
    closeDescriptor(output_);
    closeDescriptor(error_);
    if (pid_ > 0 && !exit_)
        wait();
    pid_ = -1;
}

bool ChildProcess::write(const platform::Bytes& bytes)
{
    if (input_ < 0)
        return false;
    // A child that closed its input would raise SIGPIPE here, which ends a program by default: the
    // signal is held back on this thread and, when this write raised it, taken off again.
    sigset_t pipeSignal, previous, pendingBefore;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigpending(&pendingBefore);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool written = true;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t count = ::write(input_, bytes.data() + at, bytes.size() - at);
        if (count >= 0) {
            at += std::size_t(count);
        } else if (errno != EINTR) {
            written = false;
            break;
        }
    }
    // errno still comes from the failed write. The signal has to be taken off before the old mask
    // returns, which would deliver it.
    if (!written && errno == EPIPE && !sigismember(&pendingBefore, SIGPIPE)) {
        const timespec now{0, 0};
        while (::sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

void ChildProcess::closeInput() { closeDescriptor(input_); }

// The caller owns the descriptor from here on, and read() then follows standard error alone.
int ChildProcess::releaseOutput() { return std::exchange(output_, -1); }

bool ChildProcess::read(Output& into, std::optional<Clock::time_point> until)
{
    while (output_ >= 0 || error_ >= 0) {
        // -1 lets poll wait without a limit. A deadline already past gives 0, so streams that are
        // ready are still read, without waiting.
        int timeout = -1;
        if (until) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now()).count();
            timeout = int(std::clamp<std::int64_t>(left, 0, 60 * 60 * 1000));
        }
        pollfd streams[2];
        nfds_t count = 0;
        if (output_ >= 0)
            streams[count++] = {output_, POLLIN, 0};
        if (error_ >= 0)
            streams[count++] = {error_, POLLIN, 0};
        const int ready = ::poll(streams, count, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            closeDescriptor(output_);
            closeDescriptor(error_);
            break;
        }
        // The deadline came with a stream still open; what was read stays in the output, and a
        // later call can go on from there.
        if (ready == 0)
            return false;
        for (nfds_t i = 0; i < count; ++i) {
            // Looks for any event, since a closed writer can show as a hang-up without readable
            // data; the read then finds the end.
            if (streams[i].revents == 0)
                continue;
            if (streams[i].fd == output_)
                drain(output_, into.output);
            else
                drain(error_, into.error);
        }
    }
    return true;
}

ChildProcess::Exit ChildProcess::wait()
{
    // The system hands out a child's ending once, so later calls answer from the stored one.
    if (exit_)
        return *exit_;
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    // Reaped elsewhere (SIGCHLD ignored by the program): the ending is unknown.
    exit_ = reaped == pid_ ? decode(status) : Exit{.code = -1, .signal = 0};
    return *exit_;
}

std::optional<ChildProcess::Exit> ChildProcess::ended()
{
    if (exit_)
        return exit_;
    int status = 0;
    const pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
    // 0 means the child is still running. An interrupted call counts the same, and exit_ stays
    // unset so that the next call asks again.
    if (reaped == 0 || (reaped < 0 && errno == EINTR))
        return std::nullopt;
    exit_ = reaped == pid_ ? decode(status) : Exit{.code = -1, .signal = 0};
    return exit_;
}

std::optional<ChildProcess::Exit> ChildProcess::wait(Clock::time_point until)
{
    // Short naps that grow: a tool that ends at once is seen at once, a long one costs few wakings.
    auto nap = std::chrono::microseconds(200);
    while (true) {
        if (auto exit = ended())
            return exit;
        const auto now = Clock::now();
        if (now >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::min<Clock::duration>(nap, until - now));
        // The naps run 200, 400, 800 and so on to 12,800 microseconds, then stay at 20,000.
        nap = std::min(nap * 2, std::chrono::microseconds(20'000));
    }
}

std::optional<ChildProcess::Exit> ChildProcess::endedKeepingPid() const
{
    if (exit_)
        return exit_;
    siginfo_t info{};
    int result;
    // WNOWAIT looks at the ending without reaping, so the pid stays taken and exit_ unset, and
    // signalGroup() can still reach the group of a leader that has ended.
    while ((result = ::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT)) < 0 && errno == EINTR) {
    }
    if (result < 0)
        return Exit{.code = -1, .signal = 0};
    // While the child runs, waitid succeeds and leaves the zeroed si_pid at 0.
    if (info.si_pid != pid_)
        return std::nullopt;
    if (info.si_code == CLD_EXITED)
        return Exit{.code = info.si_status, .signal = 0};
    return Exit{.code = 0, .signal = info.si_status};
}

bool ChildProcess::signalGroup(int number)
{
    if (pid_ <= 0 || exit_)
        return false;
    // A negative pid addresses a whole group, and a group has the child's number only when the
    // child leads one, as newGroup arranges.
    return ::kill(-pid_, number) == 0;
}

bool ChildProcess::signal(int number)
{
    // Before the child is waited for its pid cannot have gone to another process.
    if (pid_ <= 0 || exit_)
        return false;
    return ::kill(pid_, number) == 0;
}

} // namespace uninstall
