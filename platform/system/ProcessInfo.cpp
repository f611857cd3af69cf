#include "platform/system/ProcessInfo.h"
#include "platform/system/ProcessID.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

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
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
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

std::string temporaryFolder()
{
    auto folder = environment("TMPDIR").value_or("");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? "/tmp" : folder;
}

} // namespace platform::process
