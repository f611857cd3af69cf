/*
 * Answers questions about the running process, its user, the machine and the other processes from
 * system calls, the environment and /proc. Where the system gives no answer, a caller gets a plain
 * value such as an empty string, 0 or "/tmp" rather than an error. The two folder functions read
 * their variable through `environment` before they fall back. The user id and the start time are
 * kept after the first call; the rest is read anew.
 */
#include "platform/system/ProcessInfo.h"
#include "platform/system/ProcessID.h"

#include <dirent.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>

namespace platform::process {

std::uint32_t userID()
{
    static const std::uint32_t id = static_cast<std::uint32_t>(::getuid());
    return id;
}

int processID() { return static_cast<int>(::getpid()); }

std::string executablePath()
{
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the string is built from the length it returns.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::int64_t residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The kernel counts in KiB: "VmRSS:  2048 kB" is read from behind the colon, atoll stops at
    // the unit, and 2048 * 1024 gives 2097152 bytes.
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::atoll(line.c_str() + 6) * 1024;
    return 0;
}

namespace {

// The boot clock counts as the kernel's start times do.
double secondsSinceBoot()
{
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

double secondsSinceStart()
{
    static const double started = [] {
        std::ifstream stat("/proc/self/stat");
        const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The name in parentheses may hold spaces: the fields are counted after its closing one, the
        // start time being the 22nd field.
        const auto close = text.rfind(')');
        // Skipping ") " leaves the third field first, which is why the count below begins at 3.
        std::istringstream fields(close == std::string::npos ? std::string() : text.substr(close + 2));
        std::string field;
        for (int at = 3; fields >> field; ++at)
            if (at == 22)
                return double(std::stoll(field)) / double(::sysconf(_SC_CLK_TCK));
        // Without a readable start time, the seconds count from the first call.
        return secondsSinceBoot();
    }();
    return secondsSinceBoot() - started;
}

std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::string homeFolder()
{
    if (auto home = environment("HOME"); home && !home->empty())
        return *home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

std::string loginName()
{
    // getpwuid_r: another thread may be reading the password database too.
    passwd entry{};
    passwd* found = nullptr;
    // The entry's strings lie in this buffer, so the name is copied out before it goes.
    std::string buffer(16384, '\0');
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return found->pw_name;
}

std::string hostName()
{
    // Zeroed and one byte longer than gethostname may fill, so the name ends even when it is cut.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::string temporaryFolder()
{
    auto folder = environment("TMPDIR").value_or("");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? "/tmp" : folder;
}

std::vector<RunningProgram> runningPrograms()
{
    std::vector<RunningProgram> programs;
    const std::unique_ptr<DIR, int (*)(DIR*)> table(::opendir("/proc"), &::closedir);
    if (!table)
        return programs;
    constexpr std::string_view replaced = " (deleted)";
    char target[4096];
    while (const dirent* entry = ::readdir(table.get())) {
        int pid = 0;
        // Any character but a digit gives -1 and ends the loop, so "self" is skipped. The limit is
        // tested before multiplying: at most 214748363 * 10 + 9, which an int holds.
        for (const char* c = entry->d_name; *c && pid >= 0; ++c)
            pid = *c >= '0' && *c <= '9' && pid <= (INT_MAX - 9) / 10 ? pid * 10 + (*c - '0') : -1;
        if (pid <= 0)
            continue;
        const std::string link = "/proc/" + std::to_string(pid) + "/exe";
        // Ended since the listing, a kernel thread, or another user's: left out.
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
        // A link that fills the buffer may have been cut, so it is left out.
        if (length <= 0 || std::size_t(length) >= sizeof target)
            continue;
        std::string_view path(target, std::size_t(length));
        if (path.ends_with(replaced))
            path.remove_suffix(replaced.size());
        programs.push_back({pid, std::string(path)});
    }
    return programs;
}

} // namespace platform::process
