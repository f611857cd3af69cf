#include "testsupport/OwnVolume.h"

#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Exit codes of the child, apart from the check's 0 and 1.
constexpr int cannotMount = 77;

} // namespace

std::optional<bool> onOwnVolume(const std::filesystem::path& folder, const std::function<bool()>& check)
{
    if (::geteuid() != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // A mount namespace of the child's own, its mounts private, so nothing it mounts is seen outside.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", folder.c_str(), "tmpfs", 0, "mode=0755") != 0)
            ::_exit(cannotMount);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return false;
    if (WEXITSTATUS(status) == cannotMount)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

bool remountReadOnly(const std::filesystem::path& folder)
{
    return ::mount("none", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool resize(const std::filesystem::path& folder, const char* size)
{
    const std::string options = std::string("size=") + size;
    return ::mount("none", folder.c_str(), nullptr, MS_REMOUNT, options.c_str()) == 0;
}

} // namespace testsupport
