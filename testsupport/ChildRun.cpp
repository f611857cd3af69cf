/*
 * Starts a program with `posix_spawn` and gathers its standard output through a pipe that is read
 * without blocking. `wait` alternates between emptying the pipe and asking for the child's end, so
 * a child that writes more than the pipe holds is not stuck. A set `status_` means that the child
 * has been collected: `running()` is then false, and neither `wait` nor `kill` touches the process
 * number again. After a death by signal it holds -1, and `signal_` tells which.
 */
#include "testsupport/ChildRun.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

ChildRun::ChildRun(const std::string& program, const std::vector<std::string>& arguments)
{
    int pipe[2];
    // Close-on-exec keeps both ends out of started programs; only the copy made on standard output
    // passes on. A stray write end would put off the end of file.
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    // The array only points into the strings, which outlive the call; by custom the first entry is
    // the program itself.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // On failure `pid_` stays -1, which makes `running()` false.
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
        pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    // The parent has closed its own write end, so end of file comes once the child's side is
    // closed.
    output_ = pipe[0];
    ::fcntl(output_, F_SETFL, O_NONBLOCK);
}

ChildRun::~ChildRun()
{
    if (running())
        kill();
    if (output_ >= 0)
        ::close(output_);
}

// A length of 0 is the end of file; -1 mostly means that nothing is waiting yet, so it counts as
// still open.
bool ChildRun::read()
{
    std::array<char, 4096> buffer;
    ssize_t length = 0;
    while (output_ >= 0 && (length = ::read(output_, buffer.data(), buffer.size())) > 0)
        collected_.append(buffer.data(), static_cast<std::size_t>(length));
    return output_ >= 0 && length != 0;
}

const std::string& ChildRun::output()
{
    read();
    return collected_;
}

const std::string& ChildRun::outputToEnd(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (read() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return collected_;
}

// The child is asked before the clock, so even 0 seconds notices one that has already ended. A
// later call gives the stored result again.
std::optional<int> ChildRun::wait(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running()) {
        read();
        int status = 0;
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            if (WIFEXITED(status))
                status_ = WEXITSTATUS(status);
            else {
                status_ = -1;
                signal_ = WTERMSIG(status);
            }
            break;
        }
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Picks up what the child wrote between the last read and its end.
    read();
    if (signal_)
        return std::nullopt;
    return status_;
}

void ChildRun::kill()
{
    if (!running())
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = -1;
    signal_ = SIGKILL;
    read();
}

std::pair<int, std::string> runToEnd(const std::string& program, const std::vector<std::string>& arguments)
{
    ChildRun child(program, arguments);
    // A child still running after 30 s gives -1 here and is killed when `child` goes.
    const auto status = child.wait(30);
    return {status.value_or(-1), child.output()};
}

} // namespace testsupport
