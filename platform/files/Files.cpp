#include "platform/files/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string quoted(const std::string& path)
{
    std::string text = "“";
    text.append(nameOf(path)).append("”");
    return text;
}

FileError readError(int code, const std::string& path)
{
    const std::string name = quoted(path);
    switch (code) {
    case ENOENT:
        return {FileError::fileReadNoSuchFile,
                std::string("The file ").append(name).append(" couldn’t be opened because there is no such file.")};
    case EACCES:
    case EPERM:
        return {FileError::fileReadNoPermission,
                std::string("The file ")
                    .append(name)
                    .append(" couldn’t be opened because you don’t have permission to view it.")};
    default:
        return {FileError::fileReadUnknown,
                std::string("The file ").append(name).append(" couldn’t be opened. (").append(std::strerror(code)).append(")")};
    }
}

FileError writeError(int code, const std::string& path)
{
    const std::string name = quoted(path);
    switch (code) {
    case ENOENT:
        return FileError::noSuchFile(std::string("The file ").append(name).append(" doesn’t exist."));
    case EEXIST:
        return FileError::fileExists(
            std::string("“").append(nameOf(path)).append("” couldn’t be saved because an item with the same name already exists."));
    case EACCES:
    case EPERM:
        return {FileError::fileWriteNoPermission,
                std::string("You don’t have permission to save the file ").append(name).append(".")};
    case ENOSPC:
    case EDQUOT:
        return {FileError::fileWriteOutOfSpace,
                std::string("The file ").append(name).append(" couldn’t be saved because there isn’t enough space.")};
    case EROFS:
        return FileError::volumeReadOnly(
            std::string("The file ").append(name).append(" couldn’t be saved because the volume is read only."));
    default:
        return FileError::writeUnknown(
            std::string("The file ").append(name).append(" couldn’t be saved. (").append(std::strerror(code)).append(")"));
    }
}

bool writeAll(int descriptor, const Bytes& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(descriptor, data.data() + done, data.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A fresh name beside the target that no other writer picks: the target's name hidden behind a "."
// with a random suffix, created exclusively.
int createBeside(const std::string& path, std::string& created)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string folder = folderOf(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
        created = folder;
        created.append("/.").append(nameOf(path)).append(suffix);
        const int descriptor = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

Result<Bytes> read(const std::string& path)
{
    int descriptor;
    do
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return readError(errno, path);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int code = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(descriptor);
        return readError(code, path);
    }
    Bytes data;
    data.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(descriptor);
            return readError(code, path);
        }
        if (got == 0)
            break;
        data.insert(data.end(), buffer, buffer + got);
    }
    ::close(descriptor);
    return data;
}

Result<void> createFolders(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? Result<void>() : Result<void>(writeError(EEXIST, path));
    // Make the missing folders from the top down; one made meanwhile by someone else is no error.
    std::string made;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = path.find('/', at + 1);
        made = path.substr(0, at);
        if (made.empty() || made == "/")
            continue;
        if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST)
            return writeError(errno, made);
    }
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return writeError(EEXIST, path);
    return {};
}

Result<void> writeAtomically(const std::string& path, const Bytes& data)
{
    std::string temporary;
    const int descriptor = createBeside(path, temporary);
    if (descriptor < 0)
        return writeError(errno, path);
    auto fail = [&](int code) {
        ::unlink(temporary.c_str());
        return Result<void>(writeError(code, path));
    };
    if (!writeAll(descriptor, data) || ::fsync(descriptor) != 0) {
        const int code = errno;
        ::close(descriptor);
        return fail(code);
    }
    if (::close(descriptor) != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno);
    // The rename is durable once the folder's entry is on the disk; a folder that cannot be synced
    // still holds the whole new file.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

Result<void> moveWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return writeError(errno, errno == EEXIST ? to : from);
    // File systems without an exclusive rename: a hard link fails on an existing target just the same.
    if (::link(from.c_str(), to.c_str()) != 0)
        return writeError(errno, errno == EEXIST ? to : from);
    ::unlink(from.c_str());
    return {};
}

} // namespace platform::files
