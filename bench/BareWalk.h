#pragma once

// The least the kernel must be asked to list folders: getdents64, and one fstatat per entry where the
// entries are examined, with nothing of ours in between. The benchmarks hold the core's walks against it.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bare {

/// Calls `visit(descriptor, name)` for each entry of the folder but "." and "..", the folder open as
/// `descriptor`. A folder that does not open lists nothing.
template <typename Visit>
void names(const std::string& folder, Visit visit)
{
    // Made at a thread's first listing: a buffer in the program's thread-local block would be cleared
    // at the start of every thread, those of the measured side too.
    thread_local const std::unique_ptr<char[]> made(new char[32 * 1024]);
    char* const buffer = made.get();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    long count;
    while ((count = ::syscall(SYS_getdents64, fd, buffer, 32 * 1024)) > 0) {
        for (long at = 0; at < count;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            visit(fd, name);
        }
    }
    ::close(fd);
}

/// Calls `visit(name, info)` for each entry of the folder but "." and "..", with what fstatat says
/// of it (links not followed). A folder that does not open lists nothing.
template <typename Visit>
void list(const std::string& folder, Visit visit)
{
    names(folder, [&](int fd, const char* name) {
        struct stat info {};
        if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
            visit(name, info);
    });
}

/// Calls `visit(info)` for every entry below the folder, all the way down.
template <typename Visit>
void walk(const std::string& root, Visit visit)
{
    std::vector<std::string> stack{root};
    while (!stack.empty()) {
        const std::string folder = std::move(stack.back());
        stack.pop_back();
        list(folder, [&](const char* name, const struct stat& info) {
            if (S_ISDIR(info.st_mode))
                stack.push_back(folder + "/" + name);
            visit(info);
        });
    }
}

} // namespace bare
