#include "platform/files/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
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

FileError withCode(FileError error, int code)
{
    error.posixCode = code;
    return error;
}

FileError describeReadError(int code, const std::string& path)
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
        return {FileError::fileReadUnknown, std::string("The file ")
                                                .append(name)
                                                .append(" couldn’t be opened. (")
                                                .append(std::strerror(code))
                                                .append(")")};
    }
}

FileError readError(int code, const std::string& path) { return withCode(describeReadError(code, path), code); }

FileError describeWriteError(int code, const std::string& path)
{
    const std::string name = quoted(path);
    switch (code) {
    case ENOENT:
        return FileError::noSuchFile(std::string("The file ").append(name).append(" doesn’t exist."));
    case EEXIST:
        return FileError::fileExists(
            std::string("“")
                .append(nameOf(path))
                .append("” couldn’t be saved because an item with the same name already exists."));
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
        return FileError::writeUnknown(std::string("The file ")
                                           .append(name)
                                           .append(" couldn’t be saved. (")
                                           .append(std::strerror(code))
                                           .append(")"));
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

// The temporary files of a target are its name hidden behind a "." with a random suffix of 16 hex
// digits; nothing else beside it is named so.
constexpr std::size_t suffixLength = 17;

bool isTemporaryOf(const std::string& entry, const std::string& name)
{
    if (entry.size() != 1 + name.size() + suffixLength || entry[0] != '.' || entry.compare(1, name.size(), name) != 0 ||
        entry[1 + name.size()] != '.')
        return false;
    for (std::size_t i = 2 + name.size(); i < entry.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(entry[i])) || std::isupper(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

// A fresh name beside the target that no other writer picks, created exclusively.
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

void lock(int descriptor, int operation)
{
    while (::flock(descriptor, operation) != 0 && errno == EINTR) {
    }
}

// The folder of a target, open for as long as a write into it lasts. Every writer holds a shared lock
// on it while its new file exists, and the lock goes with the writer's process, so one that gets the
// folder alone knows that each new file beside the target is left from a writer that was killed, and
// removes them. Without the folder alone, or without the folder open, nothing is removed this time.
class WriteFolder {
public:
    explicit WriteFolder(const std::string& path) : folder_(folderOf(path))
    {
        descriptor_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor_ < 0)
            return;
        if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0)
            removeStaleTemporaries(nameOf(path));
        lock(descriptor_, LOCK_SH);
    }
    ~WriteFolder()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    WriteFolder(const WriteFolder&) = delete;
    WriteFolder& operator=(const WriteFolder&) = delete;

    /// Puts the folder's entries on the disk; a folder that cannot be synced is no failure.
    void sync() const
    {
        if (descriptor_ >= 0)
            ::fsync(descriptor_);
    }

private:
    void removeStaleTemporaries(const std::string& name) const
    {
        DIR* listing = ::opendir(folder_.c_str());
        if (!listing)
            return;
        while (const dirent* entry = ::readdir(listing))
            if (isTemporaryOf(entry->d_name, name))
                ::unlinkat(descriptor_, entry->d_name, 0);
        ::closedir(listing);
    }

    std::string folder_;
    int descriptor_ = -1;
};

} // namespace

FileError writeError(int code, const std::string& path) { return withCode(describeWriteError(code, path), code); }

Result<Bytes> read(const std::string& path)
{
    // Opened without waiting: a named pipe or a device in the file's place would block a plain open
    // until a writer comes, and is no file to read anyway.
    int descriptor;
    do
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return readError(errno, path);
    struct stat info {};
    const int statCode = ::fstat(descriptor, &info) == 0 ? 0 : errno;
    if (statCode != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        if (statCode != 0 || S_ISDIR(info.st_mode))
            return readError(statCode != 0 ? statCode : EISDIR, path);
        return FileError{FileError::fileReadUnknown,
                         std::string("The file ")
                             .append(quoted(path))
                             .append(" couldn’t be opened because it isn’t a regular file.")};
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
    const WriteFolder folder(path);
    std::string temporary;
    const int descriptor = createBeside(path, temporary);
    if (descriptor < 0)
        return writeError(errno, path);
    auto fail = [&](int code) {
        ::unlink(temporary.c_str());
        return Result<void>(writeError(code, path));
    };
    // The new file takes the place of the old one with its owner and mode, before it holds a byte: a
    // file kept from other users stays so. The owner is given where this process may; the mode last,
    // as a change of owner clears the set-id bits.
    struct stat replaced {};
    if (::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)) {
        if (::fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0)
            (void)::fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid);
        if (::fchmod(descriptor, replaced.st_mode & 07777) != 0) {
            const int code = errno;
            ::close(descriptor);
            return fail(code);
        }
    }
    if (!writeAll(descriptor, data) || ::fsync(descriptor) != 0) {
        const int code = errno;
        ::close(descriptor);
        return fail(code);
    }
    if (::close(descriptor) != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno);
    // The rename is durable once the folder's entry is on the disk.
    folder.sync();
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

Result<void> exchange(const std::string& first, const std::string& second)
{
    // No fallback where the file system lacks it: any two-step swap leaves a moment with one path empty.
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0)
        return {};
    const int code = errno;
    struct stat item {};
    if (code == ENOENT && ::lstat(first.c_str(), &item) == 0)
        return writeError(code, second);
    return writeError(code, first);
}

int openAndClose(const std::string& path)
{
    // Without waiting: a named pipe put in the file's place would block a plain open until a writer came.
    int descriptor;
    do
        descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return errno;
    // A folder or a pipe opens as readily as a file: only what the open descriptor is tells them apart.
    struct stat info {};
    const int kind = ::fstat(descriptor, &info) != 0 ? errno
                     : S_ISREG(info.st_mode)         ? 0
                     : S_ISDIR(info.st_mode)         ? EISDIR
                                                     : EINVAL;
    ::close(descriptor);
    return kind;
}

std::optional<FileHead> readHead(const std::string& path, std::size_t limit)
{
    int descriptor;
    do
        descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return std::nullopt;
    // The kind is asked of the open descriptor, so an item swapped in after a check cannot be read instead.
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    FileHead head;
    head.size = static_cast<std::uint64_t>(info.st_size);
    head.bytes.resize(std::min<std::uint64_t>(limit, head.size));
    std::size_t filled = 0;
    while (filled < head.bytes.size()) {
        const ssize_t got = ::read(descriptor, head.bytes.data() + filled, head.bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    head.bytes.resize(filled);
    return head;
}

std::optional<std::uint64_t> device(const std::string& path, bool followLink)
{
    struct stat info {};
    if ((followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_dev);
}

Result<std::string> makeUniqueFolder(const std::string& folder, const std::string& prefix)
{
    std::string name = folder;
    name.append("/").append(prefix).append("XXXXXX");
    if (!::mkdtemp(name.data()))
        return writeError(errno, name);
    return name;
}

} // namespace platform::files
