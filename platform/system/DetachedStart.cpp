#include "platform/system/DetachedStart.h"

#include "platform/system/SpawnSetup.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform::process {

namespace {

bool isExecutableFile(const std::string& path)
{
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Starts the program in a session of its own, reading nothing and holding none of this process's
// other files; its process id, or the error.
Result<pid_t> spawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                            DetachedOutput output)
{
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.push_back(program);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    setup.ownSession();
    ::posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    if (output == DetachedOutput::discarded) {
        ::posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_adddup2(&setup.actions, 1, 2);
    }
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (failed != 0)
        return FileError{failed == ENOENT ? FileError::fileNoSuchFile : FileError::fileReadUnknown,
                         program + ": " + std::strerror(failed), failed};
    return pid;
}

} // namespace

struct DetachedRun::State {
    pid_t pid = 0;
    mutable std::mutex lock;
    bool ended = false;
};

Result<void> startDetached(const std::string& program, const std::vector<std::string>& arguments, DetachedOutput output)
{
    auto run = DetachedRun::start(program, arguments, output);
    if (!run)
        return run.error();
    return {};
}

Result<std::shared_ptr<DetachedRun>>
DetachedRun::start(const std::string& program, const std::vector<std::string>& arguments, DetachedOutput output)
{
    const auto pid = spawnDetached(program, arguments, output);
    if (!pid)
        return pid.error();
    auto state = std::make_shared<State>();
    state->pid = pid.value();
    // Its end is collected here, however long it runs, so that it never stays behind as a zombie. It is
    // marked ended before it is collected, so `end` never signals a process id taken by another.
    std::thread([state] {
        siginfo_t info{};
        while (::waitid(P_PID, static_cast<id_t>(state->pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
        {
            const std::lock_guard guard(state->lock);
            state->ended = true;
        }
        int status = 0;
        while (::waitpid(state->pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return std::make_shared<DetachedRun>(std::move(state));
}

bool DetachedRun::running() const
{
    const std::lock_guard guard(state_->lock);
    return !state_->ended;
}

void DetachedRun::end()
{
    const std::lock_guard guard(state_->lock);
    if (!state_->ended)
        ::kill(state_->pid, SIGTERM);
}

std::optional<std::string> findExecutable(const std::string& name, const std::string& searchPath)
{
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos)
        return isExecutableFile(name) ? std::optional(name) : std::nullopt;
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        const std::string folder = searchPath.substr(start, end - start);
        // An empty entry of PATH is the current folder, which is no place to take a program from here.
        if (!folder.empty() && folder.front() == '/') {
            const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
            if (isExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace platform::process
